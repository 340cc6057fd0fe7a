/*
 * Drives the battle scene through the real scene controller, checking the panel stack that
 * entering it builds and the state that leaving it clears. The fixture loads the start scene,
 * whose GameMain node holds the controller; the test swaps in a battle FacadeScene, pumps frames
 * until that scene is active, and reads the panels through BattleFacade. A second swap, to the
 * select scene, ends the battle.
 */
#include "shell_fixture.h"

#include "battle/battle_facade.h"
#include "battle/battle_ui_system.h"
#include "match/match_state.h"
#include "panels/main_panel.h"
#include "platform/engine/node.h"
#include "platform/ui/canvas_group.h"
#include "shell/flow/game_main.h"
#include "shell/flow/scene_systems.h"
#include "shell/flow/scenes.h"
#include "shell/panels/ui_widget_tool.h"

#include <gmock/gmock.h>

namespace burrow::battle {
namespace {

using ::testing::ElementsAre;

class BattleFacadeTest : public shell::testing::GameTest {
 protected:
  BattleFacadeTest() { EXPECT_TRUE(engine_.scenes().LoadScene("StartScene")); }
  shell::SceneController& Controller() {
    return *engine_.world().Find("GameMain")->GetComponent<shell::GameMain>()->SceneController;
  }
};

TEST_F(BattleFacadeTest, BuildsThePanelsInOrderAndItsEndChainClearsTheRegistry) {
  Frames(1);
  shell::SceneController& controller = Controller();
  controller.SetScene(std::make_shared<shell::FacadeScene>("BattleScene", controller), true);
  FramesUntil([&] { return ActiveScene() == "BattleScene"; });

  BattleFacade& battle = BattleFacade::GetInstance(engine_);
  std::vector<std::string> order;
  for (Node* child : battle.UISystem->Canvas->children()) order.push_back(child->name());
  // The scene's own canvas content first, then the panels in build order.
  EXPECT_THAT(order, ElementsAre("StartTimer", "MainPanel", "PausePanel", "GameOverPanel", "GameWinPanel",
                                 "GameTipsPanel", "VictoryPanel"));
  EXPECT_EQ(battle.GetMainPanel().P_CanvasGroup()->alpha(), 1.0f);
  // An overlay must be both transparent and open to raycasts: one that is invisible but still
  // blocks them would swallow touches meant for the main panel.
  for (shell::BasePanel* overlay : {&battle.GetPausePanel(), &battle.GetGameOverPanel(), &battle.GetGameWinPanel(),
                                    &battle.GetTipsPanel(), &battle.GetVictoryPanel()}) {
    EXPECT_EQ(overlay->P_CanvasGroup()->alpha(), 0.0f) << overlay->P_Node()->name();
    EXPECT_FALSE(overlay->P_CanvasGroup()->blocksRaycasts()) << overlay->P_Node()->name();
  }
  // Accessors read the current systems; what does not exist fails cleanly.
  battle.SetDoorName("Door3Open");
  EXPECT_EQ(battle.GetDoorName(), "Door3Open");
  EXPECT_THROW(battle.GetEnemyCalPos(), EngineError);

  // Holding the shared_ptr keeps the state readable after the scene change ends the battle.
  const std::shared_ptr<match::MatchState> match = battle.Match;
  match->TipMsgCallBack() = [] {};
  controller.SetScene(std::make_shared<shell::FacadeScene>("SelectScene", controller), true);
  // The HUD dropped its handler and the loss panel the registry.
  EXPECT_FALSE(match->TipMsgCallBack());
  // No frame has run since SetScene, so the clearing happens inside that call, before the next
  // scene fills the registry again.
  EXPECT_TRUE(shell::UIWidgetTool::GetInstance(engine_)->AllChild.empty());
  FramesUntil([&] { return ActiveScene() == "SelectScene"; });
  EXPECT_FALSE(shell::UIWidgetTool::GetInstance(engine_)->AllChild.empty());
}

}  // namespace
}  // namespace burrow::battle
