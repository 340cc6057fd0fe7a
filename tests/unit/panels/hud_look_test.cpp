// How the HUD and the battle's overlays look, offscreen on the game's own battle scene at a
// 720p and a wide 1080p phone screen: both modes, the hint's overlay, pause and the two result
// panels. A few pixels are checked (the countdown's plate, the cards, the result emblems);
// the frames are kept as PNGs under the build's screenshots/hud folder.
#include "battle/battle_facade.h"
#include "match/level_tables.h"
#include "frontend/select_panels.h"
#include "panels/count_down.h"
#include "panels/main_panel.h"
#include "panels/overlay_panels.h"

#include "app/modules.h"
#include "app/options.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/nav/nav.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/flow/game_main.h"
#include "shell/flow/scene_controller.h"
#include "shell/flow/scenes.h"
#include "shell/panels/ui_widget_tool.h"
#include "support/offscreen_gl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace burrow::panels {
namespace {

struct Screen {
  int width, height;
};

using burrow::testing::InstallOffscreen;
using burrow::testing::PixelAt;
using burrow::testing::Rgb;
using burrow::testing::TakeShot;

class HudLookTest : public ::testing::TestWithParam<Screen> {
 protected:
  // Rendering a wide screen on a software rasteriser is slow; the HUD runs on game time.
  static constexpr int kFps = 30;

  HudLookTest() : engine_(EngineConfig{BURROW_CONTENT_DIR, 1.0 / kFps, 7}) { log::SetConsoleEnabled(false); }
  ~HudLookTest() override { log::SetConsoleEnabled(true); }

  void SetUp() override {
    options_.prefs = std::filesystem::temp_directory_path() / "burrow-hud-look.db";
    if (const auto skip = InstallOffscreen(engine_, options_, GetParam().width, GetParam().height, app::InstallModules))
      GTEST_SKIP() << *skip;
    ASSERT_TRUE(engine_.scenes().LoadScene("StartScene"));
    engine_.Frame();
  }

  void EnterBattle(frontend::GameModeType mode) {
    frontend::GameModePanel::GameModeType(engine_) = mode;
    frontend::GameModePanel::WeatherType(engine_) = frontend::WeatherType::Sunny;
    frontend::SelectPanel::NorMC(engine_) = "Rabbit1";
    shell::SceneController& controller =
        *engine_.world().Find("GameMain")->GetComponent<shell::GameMain>()->SceneController;
    controller.SetScene(std::make_shared<shell::FacadeScene>("BattleScene", controller), true);
    for (int i = 0; i < 600 && !(engine_.scenes().activeSceneName() == "BattleScene" && controller.StartCount == 1); ++i)
      engine_.Frame();
    ASSERT_EQ(engine_.scenes().activeSceneName(), "BattleScene");
  }

  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kFps); ++i) engine_.Frame();
  }
  Node& Child(const std::string& panel, const std::string& child) {
    const Handle<Node> node = shell::UIWidgetTool::GetInstance(engine_)->GetChild(panel, child);
    if (!node) throw std::runtime_error(panel + "/" + child + " is not registered");
    return *node;
  }
  void Tap(Node& node) {
    const Vec2 at = node.GetComponent<RectTransform>()->screenRect().center();
    engine_.Service<Input>().PointerDown(0, at);
    engine_.Service<Input>().PointerUp(0, at);
    engine_.Frame();
    engine_.Frame();
  }

  // The rabbit warped onto the navmesh there, turned to `yaw`, as the script's place does.
  void Place(const Vec3& at, float yaw) {
    Node& rabbit = *engine_.world().Find("Rabbit1");
    const Handle<NavMeshAgent> agent = rabbit.GetComponent<NavMeshAgent>();
    if (agent && agent->isActiveAndEnabled()) ASSERT_TRUE(agent->Warp(at));
    else rabbit.transform().SetPosition(at);
    rabbit.transform().SetEulerAngles({0, yaw, 0});
  }

  Bitmap Shot(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(BURROW_SHOTS_DIR) / "hud";
    std::filesystem::create_directories(dir);
    return TakeShot(engine_, dir / (name + "_" + std::to_string(GetParam().width) + ".png"));
  }
  // The pixel at `fx` across `node`'s rect, half way up (screen y up, image rows from the top).
  static Rgb At(const Bitmap& image, Node& node, float fx = 0.5f) {
    const UiRect rect = node.GetComponent<RectTransform>()->screenRect();
    const Vec2 c{rect.min.x + rect.size().x * fx, rect.center().y};
    return PixelAt(image, static_cast<int>(c.x), static_cast<int>(c.y));
  }
  static bool Dark(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 110; }
  static bool Paper(Rgb c) { return c.r > 220 && c.g > 200 && c.b > 160; }

  app::Options options_;
  Engine engine_;
};

TEST_P(HudLookTest, CatchModeHintAndPause) {
  EnterBattle(frontend::GameModeType::Catch);
  battle::BattleFacade& battle = battle::BattleFacade::GetInstance(engine_);
  Seconds(1.5f);
  const Bitmap start = Shot("catch_start");
  // The countdown's glass plate reads dark over the sky or the house; its digits are white.
  EXPECT_TRUE(Dark(At(start, *engine_.world().Find("TimerPlate"), 0.9f)));
  Seconds(5.0f);
  Shot("catch_hint_ready");
  Tap(Child("MainPanel", "TipsBtn_Inter"));
  const Bitmap overlay = Shot("catch_hint_overlay");
  EXPECT_TRUE(Paper(At(overlay, *engine_.world().Find("TipPanel")->FindChild("Card"), 0.12f)));
  Tap(*engine_.world().Find("CloseTipBtn"));
  Seconds(0.5f);
  Shot("catch_hint_text");
  Tap(Child("MainPanel", "PauseBtn_Inter"));
  Seconds(0.6f);
  const Bitmap pause = Shot("pause");
  EXPECT_EQ(engine_.time().timeScale(), 0.0f);
  EXPECT_TRUE(Paper(At(pause, *battle.GetPausePanel().P_Node()->FindChild("Card"), 0.12f)));
}

TEST_P(HudLookTest, HideModeWithThePromptAndADoor) {
  EnterBattle(frontend::GameModeType::Hide);
  Seconds(1.5f);
  MainPanel& hud = battle::BattleFacade::GetInstance(engine_).GetMainPanel();
  EXPECT_FALSE(hud.TipLight->activeSelf());  // no hint in a Hide match
  // Before the living room's vase: the prompt with its button.
  Place({9, 0.02f, -1.3f}, 0);
  Seconds(0.2f);
  const Bitmap prompt = Shot("hide_prompt");
  ASSERT_TRUE(hud.BecomeObj->activeSelf());
  EXPECT_FALSE(Dark(At(prompt, *hud.BecomeObj->FindChild("Icon"), 0.5f)));
  // Facing the nearest door from half a metre: the open-door button.
  Node& rabbit = *engine_.world().Find("Rabbit1");
  Handle<Node> door;
  for (const Handle<Node>& candidate : engine_.world().FindAllWithTag("Door"))
    if (!door || glm::distance(candidate->transform().position(), rabbit.transform().position()) <
                     glm::distance(door->transform().position(), rabbit.transform().position()))
      door = candidate;
  ASSERT_TRUE(door);
  const Transform& hinge = door->transform();
  const Vec3 leafCentre = hinge.position() + hinge.right() * 0.7f;
  Place(leafCentre - hinge.forward() * 0.6f, hinge.eulerAngles().y);
  // Late in the match: the countdown's last seconds in red.
  hud.CountDown->node().GetComponent<CountDown>()->Clock.Totaltime = 9;
  Seconds(1.1f);
  Shot("hide_door_late");
  EXPECT_TRUE(hud.OpenDoorBtn->node().activeSelf());
}

TEST_P(HudLookTest, ResultPanels) {
  EnterBattle(frontend::GameModeType::Hide);
  battle::BattleFacade& battle = battle::BattleFacade::GetInstance(engine_);
  Seconds(1.0f);
  FadeInAndFreeze(battle.GetGameWinPanel());
  Seconds(0.6f);
  const Bitmap win = Shot("game_win");
  EXPECT_TRUE(Paper(At(win, *battle.GetGameWinPanel().P_Node()->FindChild("Card"), 0.12f)));
  // Back to a running match with the win panel hidden, then the loss over it.
  battle.GetGameWinPanel().Hide();
  engine_.time().SetTimeScale(1.0f);
  FadeInAndFreeze(battle.GetGameOverPanel());
  Seconds(0.6f);
  const Bitmap over = Shot("game_over");
  EXPECT_TRUE(Paper(At(over, *battle.GetGameOverPanel().P_Node()->FindChild("Card"), 0.12f)));
}

INSTANTIATE_TEST_SUITE_P(Phones, HudLookTest, ::testing::Values(Screen{1280, 720}, Screen{2400, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
}  // namespace burrow::panels
