// The game's process state belongs to the running engine: whatever one engine left behind, the
// next one starts as a fresh process does, with no reset by hand.
#include "frontend/facades.h"
#include "frontend/select_panels.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "shell/flow/facades.h"
#include "shell/flow/game_main.h"
#include "shell/loading/async_progress_bar.h"
#include "shell/panels/find_tool.h"
#include "shell/panels/ui_widget_tool.h"
#include "shell/services/resources_factory.h"

#include <gtest/gtest.h>

namespace burrow::frontend::testing {
namespace {

TEST(FreshEngineTest, ANewEngineStartsWithNoneOfTheLastOnesState) {
  shell::SceneController* const someController = reinterpret_cast<shell::SceneController*>(0x10);
  const shell::ResourcesFactory* firstFactory = nullptr;
  {
    Engine first(EngineConfig{});
    shell::GameMain::IsExist(first) = true;
    shell::TipMsgList::AddTipMsgs(first);
    shell::FindTool::Count(first) = 3;
    frontend::StartFacade::GetInstance(first).P_SceneController(someController);
    GameModePanel::GameModeType(first) = GameModeType::Hide;
    GameModePanel::WeatherType(first) = WeatherType::Snow;
    CharTypePanel::SelectCharType(first) = SelectCharType::AbNormal;
    SelectPanel::NorMC(first) = "Rabbit2";
    SelectPanel::AbNorMC(first) = "Rabbit_Ab3";
    Node& node = first.world().CreateNode("GameMain");
    node.AddComponent<shell::UIWidgetTool>();
    EXPECT_TRUE(shell::UIWidgetTool::GetInstance(first));
    firstFactory = &shell::ResourcesFactory::GetInstance(first);
    EXPECT_EQ(firstFactory, &shell::ResourcesFactory::GetInstance(first));  // one per engine
  }

  Engine second(EngineConfig{});
  EXPECT_FALSE(shell::GameMain::IsExist(second));
  EXPECT_TRUE(shell::TipMsgList::TipMsgs(second).empty());
  EXPECT_EQ(shell::FindTool::Count(second), 0);
  EXPECT_EQ(frontend::StartFacade::GetInstance(second).P_SceneController(), nullptr);
  EXPECT_EQ(GameModePanel::GameModeType(second), GameModeType::NotSelect);
  EXPECT_EQ(GameModePanel::WeatherType(second), WeatherType::Sunny);
  EXPECT_EQ(CharTypePanel::SelectCharType(second), SelectCharType::NotSelect);
  EXPECT_EQ(SelectPanel::NorMC(second), SelectPanel::kNone);
  EXPECT_EQ(SelectPanel::AbNorMC(second), SelectPanel::kNone);
  EXPECT_FALSE(shell::UIWidgetTool::GetInstance(second));
}

// A service component woken outside the running engine (a bare world beside it) must not
// publish itself into that engine, where its handle would outlive the world it lives in: its
// wake fails with one error line and the engine's slot stays empty.
TEST(FreshEngineTest, AServiceWokenInABareWorldStaysOutOfTheRunningEngine) {
  Engine engine(EngineConfig{});
  log::LogCapture log;
  {
    World bare;
    bare.CreateNode("GameMain").AddComponent<shell::UIWidgetTool>();
    EXPECT_FALSE(shell::UIWidgetTool::GetInstance(engine));
  }
  EXPECT_FALSE(shell::UIWidgetTool::GetInstance(engine));
  EXPECT_EQ(log.Matching("[error]").size(), 1u);
  EXPECT_EQ(log.Matching("this world runs in no engine").size(), 1u);
}

}  // namespace
}  // namespace burrow::frontend::testing
