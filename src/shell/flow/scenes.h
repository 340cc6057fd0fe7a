// The three scene states, each named exactly like the engine scene it drives.
#pragma once

#include "shell/flow/scene_controller.h"

namespace burrow::shell {

class IFacade;

class StartScene : public IScene {
 public:
  explicit StartScene(shell::SceneController& controller) : IScene("StartScene", controller) {}
  void Start() override;
  void Update() override;
  void End() override;
};

class SelectScene : public IScene {
 public:
  explicit SelectScene(shell::SceneController& controller) : IScene("SelectScene", controller) {}
  void Start() override;
  void Update() override;
  void End() override;
};

class BattleScene : public IScene {
 public:
  explicit BattleScene(shell::SceneController& controller) : IScene("BattleScene", controller) {}
  void Start() override;
  void Update() override;
  void End() override;

 private:
  // The match module's facade, looked up once a visit (EngineError while none is registered).
  IFacade& Facade();

  IFacade* facade_ = nullptr;
};

}  // namespace burrow::shell
