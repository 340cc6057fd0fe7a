/*
 * Forwards the start, update and end of each scene to that scene's facade, and gives the facade
 * the controller that its panels use to switch scenes.
 */
#include "shell/scenes.h"

#include "shell/facades.h"

namespace burrow::shell {

void StartScene::Start() {
  // This must come before the facade's start: StartPanel copies the pointer once, in its own
  // Start, and would otherwise keep an older or null one.
  StartFacade::GetInstance().P_SceneController(SceneController);
  IScene::Start();
  StartFacade::GetInstance().Start();
}
void StartScene::Update() { StartFacade::GetInstance().Update(); }
void StartScene::End() { StartFacade::GetInstance().End(); }

void SelectScene::Start() {
  // SelectPanel likewise copies the controller while it starts.
  SelectFacade::GetInstance().P_SceneController(SceneController);
  IScene::Start();
  SelectFacade::GetInstance().Start();
}
void SelectScene::Update() { SelectFacade::GetInstance().Update(); }
void SelectScene::End() { SelectFacade::GetInstance().End(); }

// The battle finds its canvas before it takes the controller.
void BattleScene::Start() {
  IScene::Start();
  BattleFacade::GetInstance().P_SceneController(SceneController);
  BattleFacade::GetInstance().Start();
}
void BattleScene::Update() { BattleFacade::GetInstance().Update(); }
void BattleScene::End() { BattleFacade::GetInstance().End(); }

}  // namespace burrow::shell
