// The game's process state belongs to the running engine: whatever one engine left behind, the
// next one starts as a fresh process does, with no reset by hand.
#include "frontend/facades.h"
#include "frontend/select_panels.h"
#include "platform/engine/engine.h"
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
    GameModePanel::GameModeType() = GameModeType::Hide;
    GameModePanel::WeatherType() = WeatherType::Snow;
    CharTypePanel::SelectCharType() = SelectCharType::AbNormal;
    SelectPanel::NorMC() = "Rabbit2";
    SelectPanel::AbNorMC() = "Rabbit_Ab3";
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
  EXPECT_EQ(GameModePanel::GameModeType(), GameModeType::NotSelect);
  EXPECT_EQ(GameModePanel::WeatherType(), WeatherType::Sunny);
  EXPECT_EQ(CharTypePanel::SelectCharType(), SelectCharType::NotSelect);
  EXPECT_EQ(SelectPanel::NorMC(), SelectPanel::kNone);
  EXPECT_EQ(SelectPanel::AbNorMC(), SelectPanel::kNone);
  EXPECT_FALSE(shell::UIWidgetTool::GetInstance(second));
}

}  // namespace
}  // namespace burrow::frontend::testing
