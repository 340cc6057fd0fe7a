#include "shell/flow/scenes.h"

#include "shell/flow/facades.h"

namespace burrow::shell {

void StartScene::Start() {
  StartFacade::GetInstance().P_SceneController(SceneController);
  IScene::Start();
  StartFacade::GetInstance().Start();
}
void StartScene::Update() { StartFacade::GetInstance().Update(); }
void StartScene::End() { StartFacade::GetInstance().End(); }

void SelectScene::Start() {
  SelectFacade::GetInstance().P_SceneController(SceneController);
  IScene::Start();
  SelectFacade::GetInstance().Start();
}
void SelectScene::Update() { SelectFacade::GetInstance().Update(); }
void SelectScene::End() { SelectFacade::GetInstance().End(); }

// The battle (the match module's facade) finds its canvas before it takes the controller.
void BattleScene::Start() {
  IScene::Start();
  Facade().P_SceneController(SceneController);
  Facade().Start();
}
void BattleScene::Update() { Facade().Update(); }
void BattleScene::End() { Facade().End(); }

IFacade& BattleScene::Facade() {
  if (!facade_) facade_ = &SceneFacadeFor(SceneName);
  return *facade_;
}

}  // namespace burrow::shell
