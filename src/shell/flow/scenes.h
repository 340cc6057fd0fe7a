// The scene state of every scene: it drives the facade that the module owning the scene
// registered for the scene's name (shell::RegisterSceneFacade). The front end owns the start
// and select scenes, the battle the battle scene; the shell knows none of them.
#pragma once

#include "shell/flow/scene_controller.h"

namespace burrow::shell {

class IFacade;

class FacadeScene : public IScene {
 public:
  FacadeScene(std::string sceneName, shell::SceneController& controller) : IScene(std::move(sceneName), controller) {}
  // Finds the canvas, hands the facade the controller, starts it.
  void Start() override;
  void Update() override;
  void End() override;

 private:
  // Looked up once a visit (EngineError while none is registered for the scene).
  IFacade& Facade();

  IFacade* facade_ = nullptr;
};

}  // namespace burrow::shell
