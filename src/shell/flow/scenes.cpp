/*
 * Passes each scene state's calls on to a facade: the start and select scenes use fixed ones,
 * while the battle looks its facade up by scene name on every call.
 */
#include "shell/flow/scenes.h"

#include "shell/flow/facades.h"

namespace burrow::shell {

void StartScene::Start() {
  StartFacade::GetInstance().P_SceneController(SceneController);
  IScene::Start();
  // Comes last, so that the facade starts with its controller set and the canvas search done.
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
  SceneFacadeFor(SceneName).P_SceneController(SceneController);
  SceneFacadeFor(SceneName).Start();
}
void BattleScene::Update() { SceneFacadeFor(SceneName).Update(); }
void BattleScene::End() { SceneFacadeFor(SceneName).End(); }

}  // namespace burrow::shell
