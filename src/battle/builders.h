// The builders turn a roster row into a live character and give it its first steps;
// BuilderManager holds one builder of each kind, replaced at every match start, and runs the
// battle flow's per-frame steps on the characters (builder_steps.h) itself.
#pragma once

#include "battle/roster.h"
#include "platform/engine/handle.h"
#include "shell/services/instance_base.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace burrow {
class Node;
}

namespace burrow::player {
class IMainChar;
}
namespace burrow::opponent {
class IEnemy;
}

namespace burrow::battle {

using player::IMainChar;
using opponent::IEnemy;
using NodeList = std::vector<Handle<Node>>;

// Instantiates `path` at the row's spawn pose; EngineError when the template cannot be built.
Handle<Node> SpawnCharacter(Engine& engine, const std::string& path, const CharPro& row);

class IMainBuilder {
 public:
  virtual ~IMainBuilder() = default;
  virtual void AddMainCharPro() = 0;
  virtual void MainCharInit(IMainChar& mc) = 0;

  std::string Path;
};

class IEnemyBuilder {
 public:
  virtual ~IEnemyBuilder() = default;
  virtual void AddEnemyPro() = 0;
  virtual void EnemyInit(IEnemy& e, EnemyType type) = 0;

  std::string Path;
};

// Where the player's characters' templates live (the row's TemplateName follows).
inline constexpr std::string_view kMainCharFolder = "MainChar/";

class MainBuilder : public IMainBuilder {
 public:
  void AddMainCharPro() override;
  // The character class T built in `engine` from row `type`: T(Name, node, Speed, BirPos).
  template <class T>
  std::shared_ptr<T> GetMainChar(Engine& engine, MainCharType type);
  void MainCharInit(IMainChar& mc) override;

  CharPros MainCharPros;
};

class EnemyBuilder : public IEnemyBuilder {
 public:
  void AddEnemyPro() override;
  template <class T>
  std::shared_ptr<T> GetEnemy(Engine& engine, EnemyType type);
  void EnemyInit(IEnemy& e, EnemyType type) override;

  CharPros EnemyPros;  // rows 2 to 9 stay empty
};

// Before AddPro every operation does nothing (the Get operations return nothing).
class BuilderManager : public shell::InstanceBase<BuilderManager> {
 public:
  void AddPro();
  template <class T>
  std::shared_ptr<T> GetMainChar(Engine& engine, MainCharType type) {
    return MainBuilder ? MainBuilder->GetMainChar<T>(engine, type) : nullptr;
  }
  template <class T>
  std::shared_ptr<T> GetEnemy(Engine& engine, EnemyType type) {
    return EnemyBuilder ? EnemyBuilder->GetEnemy<T>(engine, type) : nullptr;
  }
  // The new character's first steps, by its builder.
  void MainCharInit(IMainChar& mc);
  void EnemyInit(IEnemy& e, EnemyType type);
  // One frame of a character, in the order of builder_steps.h.
  void MainCharUpdate_Hide(IMainChar& mc, const NodeList& props);
  void MainCharUpdate_Catch(IMainChar& mc, const Handle<Node>& enemyPos);
  void StopMovingUpdate(IMainChar& mc, const NodeList& props);
  void EnemyUpdate_Catch(IEnemy& e, IMainChar& mc, const NodeList& props);
  void EnemyUpdate_Hide(IEnemy& e, const std::vector<std::string>& names);

  std::unique_ptr<battle::MainBuilder> MainBuilder;
  std::unique_ptr<battle::EnemyBuilder> EnemyBuilder;
};

template <class T>
std::shared_ptr<T> MainBuilder::GetMainChar(Engine& engine, MainCharType type) {
  Path = kMainCharFolder;
  const CharPro& row = MainCharPros.at(static_cast<std::size_t>(type));
  return std::make_shared<T>(row.Name, SpawnCharacter(engine, Path + row.TemplateName, row), row.Speed, row.BirPos);
}

template <class T>
std::shared_ptr<T> EnemyBuilder::GetEnemy(Engine& engine, EnemyType type) {
  Path = "Enemys/";
  const CharPro& row = EnemyPros.at(static_cast<std::size_t>(type));
  return std::make_shared<T>(row.Name, SpawnCharacter(engine, Path + row.TemplateName, row), row.Speed, row.BirPos);
}

}  // namespace burrow::battle
