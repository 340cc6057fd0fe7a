// A battle on the game's own content, entered from the start scene the way the select scene
// does it, with the native recorder in place of the phone (adverts are counted) and taps
// delivered through the real event system.
#pragma once

#include "shell_fixture.h"

#include "battle/battle_facade.h"
#include "match/match_state.h"
#include "panels/main_panel.h"
#include "platform/engine/node.h"
#include "platform/input/input.h"
#include "platform/native/native_module.h"
#include "platform/native/recording_native_layer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/flow/game_main.h"
#include "shell/flow/scenes.h"
#include "shell/panels/ui_widget_tool.h"

#include <cmath>
#include <string>

namespace burrow::panels::testing {

class HudTest : public shell::testing::GameTest {
 protected:
  static constexpr int kFps = 60;

  HudTest() : phone_(native::InstallNativeRecorder(engine_)) {
    EXPECT_TRUE(engine_.scenes().LoadScene("StartScene"));
    Frames(1);
  }

  shell::SceneController& Controller() {
    return *engine_.world().Find("GameMain")->GetComponent<shell::GameMain>()->SceneController;
  }
  // Into the battle: its first frame (Start and the first Update) has run.
  void EnterBattle() {
    shell::SceneController& controller = Controller();
    controller.SetScene(std::make_shared<shell::FacadeScene>("BattleScene", controller), true);
    FramesUntil([&] { return ActiveScene() == "BattleScene" && Controller().StartCount == 1; });
    // As the battle flow fills them at its start (again: each fill replaces the same entries).
    Battle().Match->Tips.AddTipMsgs();
  }

  battle::BattleFacade& Battle() { return battle::BattleFacade::GetInstance(engine_); }
  MainPanel& Hud() { return Battle().GetMainPanel(); }
  Node& Child(const std::string& panel, const std::string& child) {
    const Handle<Node> node = shell::UIWidgetTool::GetInstance(engine_)->GetChild(panel, child);
    if (!node) throw std::runtime_error(panel + "/" + child + " is not registered");
    return *node;
  }

  // A press and release at the centre of `node`'s rect, through the event system.
  void Tap(Node& node) {
    const Vec2 at = node.GetComponent<RectTransform>()->screenRect().center();
    Input& input = engine_.Service<Input>();
    input.PointerDown(0, at);
    input.PointerUp(0, at);
    Frames(2);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * kFps))); }
  float TimeScale() { return engine_.time().timeScale(); }

  native::RecordingNativeLayer& phone_;
};

}  // namespace burrow::panels::testing
