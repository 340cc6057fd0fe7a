// The battle's characters as the shell sees them. The battle and player modules own these
// classes; what is here is the part the battle facade reads, so the accessor hub exists
// before they do. They extend these declarations rather than replace the facade.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/node.h"
#include "shell/base_system.h"

#include <memory>
#include <string>

namespace burrow::shell {

class FsmManager;  // the player's state machine (player module)

class IChar {
 public:
  virtual ~IChar() = default;
  Handle<Node> CalPos;  // descendant "Pos": the reference point of every distance test
};

class IMainChar : public IChar {
 public:
  std::shared_ptr<shell::FsmManager> FsmManager;
  std::string ShiftingObjName;
  Handle<Node> CurrentShiftObj;
  virtual void GameWin() {}
};

class IEnemy : public IChar {};

// The battle's character system. The battle module derives its match flow from it and
// installs it through BattleFacade::CharSystemFactory; this base builds no characters.
class CharSystem : public BaseSystem {
 public:
  void Start() override {}
  void Update() override {}
  void End() override {}

  std::shared_ptr<IMainChar> MainChar;
  std::shared_ptr<IEnemy> Enemy;
};

}  // namespace burrow::shell
