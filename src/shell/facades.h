// One facade per scene: a process-wide singleton that makes the scene's systems at each
// visit and forwards the lifecycle to them. A second visit reuses the facade and replaces
// its systems.
#pragma once

#include "platform/engine/handle.h"
#include "shell/instance_base.h"

#include <functional>
#include <memory>
#include <string>

namespace burrow {
class Node;
class Text;
class Button;
}  // namespace burrow

namespace burrow::shell {

class SceneController;
class StartSystem;
class SelectSystem;
class UISystem;
class CharSystem;
class BasePanel;
class MainPanel;
class IMainChar;
class IEnemy;
class FsmManager;

class IFacade {
 public:
  virtual ~IFacade() = default;
  virtual void Start() = 0;
  virtual void Update() = 0;
  virtual void End() = 0;
};

// What every facade holds: the controller its scene state hands it at each visit.
template <class T>
class SceneFacade : public InstanceBase<T>, public IFacade {
 public:
  shell::SceneController* P_SceneController() const { return SceneController; }
  void P_SceneController(shell::SceneController* controller) { SceneController = controller; }

  shell::SceneController* SceneController = nullptr;  // the entry node's, which lives for the process
};

class StartFacade : public SceneFacade<StartFacade> {
 public:
  void Start() override;
  void Update() override;
  void End() override;

  std::shared_ptr<shell::StartSystem> StartSystem;
};

class SelectFacade : public SceneFacade<SelectFacade> {
 public:
  void Start() override;
  void Update() override;
  void End() override;

  // Raise EngineError before the first select visit.
  // The front end's panel classes: it casts them back to its own types.
  BasePanel& GetSelectPanel() const;
  BasePanel& GetCharTypePanel() const;

  std::shared_ptr<shell::SelectSystem> SelectSystem;
};

// Also the battle's accessor hub: each accessor reads through the current systems at the
// moment of the call and raises EngineError when what it reads does not exist (no battle
// yet, no player built).
class BattleFacade : public SceneFacade<BattleFacade> {
 public:
  void Start() override;
  void Update() override;
  void End() override;

  BasePanel& GetVictoryPanel() const;
  BasePanel& GetPausePanel() const;
  BasePanel& GetTipsPanel() const;
  shell::MainPanel& GetMainPanel() const;
  BasePanel& GetGameOverPanel() const;
  BasePanel& GetGameWinPanel() const;
  Handle<Text> GetCountDown() const;
  Handle<Button> GetOpenDoorBtn() const;
  Handle<Button> GetCloseDoorBtn() const;
  void SetDoorName(const std::string& name) const;
  std::string GetDoorName() const;
  Handle<Text> GetTipMessage() const;
  Handle<Node> GetBecomeObj() const;
  Handle<Node> GetTipLight() const;
  IMainChar& GetMainChar() const;
  shell::FsmManager& GetFsmManager() const;
  Handle<Node> GetCalPos() const;
  std::string GetShiftingObjName() const;
  void SetCurrentShiftObj(Handle<Node> obj) const;
  void GetGameWin() const;
  IEnemy& GetEnemy() const;
  Handle<Node> GetEnemyCalPos() const;

  std::shared_ptr<shell::CharSystem> CharSystem;
  std::shared_ptr<shell::UISystem> UISystem;

  // Makes each visit's character system: the battle module installs its own here; without
  // one a battle builds no characters.
  static inline std::function<std::shared_ptr<shell::CharSystem>()> CharSystemFactory;

 private:
  shell::UISystem& Ui() const;
  shell::CharSystem& Chars() const;
};

}  // namespace burrow::shell
