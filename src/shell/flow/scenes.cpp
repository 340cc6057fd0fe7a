/*
 * Forwards a scene's start, update and end to the facade registered under its name, looked up on
 * first use and then cached.
 */
#include "shell/flow/scenes.h"

#include "shell/flow/facades.h"

namespace burrow::shell {

void FacadeScene::Start() {
  IScene::Start();
  Facade().P_SceneController(SceneController);
  Facade().Start();
}
void FacadeScene::Update() { Facade().Update(); }
void FacadeScene::End() { Facade().End(); }

IFacade& FacadeScene::Facade() {
  if (!facade_) facade_ = &SceneFacadeFor(SceneController->engine(), SceneName);
  return *facade_;
}

}  // namespace burrow::shell
