// The automation script's taps go through the real input queue and event system, in the
// frame order the game uses (the script first, then input, then the UI).
#include "../engine/engine_fixture.h"

#include "platform/engine/module_context.h"
#include "app/script.h"
#include "platform/engine/resources.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_module.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

// Each test calls Run once with a script, then reads the returned status, `runner_->failure()` or
// the captured log. The runner is a member so that it outlives Run for those checks.
class ScriptTapTest : public EngineTest {
 protected:
  // Runs `script` over a canvas with two buttons, "Play" and two nodes named "Twin".
  app::ScriptRunner::Status Run(const std::string& script) {
    auto parse = app::ParseScript(script);
    EXPECT_FALSE(parse.error) << *parse.error;
    runner_ = std::make_unique<app::ScriptRunner>(engine_, std::move(parse.commands));
    // Added before InstallInput and InstallUi to keep the frame order described above. The step
    // looks up `runner_` through `this` each frame, so the runner must stay alive while the engine
    // runs frames.
    engine_.AddFrameStep(FramePhase::Input, "script", [this] { runner_->Step(); });
    ModuleOptions options;
    options.headless = true;
    ModuleContext context{engine_, options, runner_.get()};
    InstallInput(context);
    InstallUi(context);
    // Only records what the check finds. The frames below still run, so a test can compare this
    // early message with the failure met when the command executes.
    checked_ = runner_->CheckCommands();
    world().SetActiveScene(world().CreateScene("Test"));
    // Anchors and pivot are all at the lower left corner, so Play covers x 100 to 300 and y 600 to
    // 680. The Twin nodes have neither image nor button and serve only as a repeated name.
    WriteContent("UI/Menu.json", R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [
        {"name": "Play", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 600], "sizeDelta": [200, 80]}, {"type": "Image"}, {"type": "Button"}]},
        {"name": "Twin", "components": [{"type": "RectTransform"}]},
        {"name": "Twin", "components": [{"type": "RectTransform"}]}
      ]})");
    auto canvas = engine_.resources().Instantiate("UI/Menu");
    auto play = world().Find("Play")->GetComponent<Button>();
    // The click is turned into a log line because that is what the scripts' expect-log and
    // expect-no-log look for.
    play->onClick().AddListener([] { log::Info("play clicked"); });
    // The limit of 600 frames keeps a stuck script from hanging the test: Run then returns
    // Running, which matches none of the expected statuses.
    for (int i = 0; i < 600 && runner_->status() == app::ScriptRunner::Status::Running; ++i) engine_.Frame();
    return runner_->status();
  }
  std::unique_ptr<app::ScriptRunner> runner_;
  std::optional<std::string> checked_;  // what the check before the first frame found
};

TEST_F(ScriptTapTest, TapAtAPointClicksTheButtonThere) {
  // y up: the button sits near the top of the 720-pixel screen.
  EXPECT_EQ(Run("tap 150 630\nexpect-log play clicked\n"), app::ScriptRunner::Status::Finished) << runner_->failure();
}

// 90 is 720 - 630, the same point measured from the other edge, so a flipped y axis would click
// the button here.
TEST_F(ScriptTapTest, TapAtTheMirroredPointMisses) {
  EXPECT_EQ(Run("tap 150 90\nexpect-no-log play clicked\n"), app::ScriptRunner::Status::Finished) << runner_->failure();
}

TEST_F(ScriptTapTest, TapNodeAndFingerCommands) {
  EXPECT_EQ(Run("tap-node Play\nexpect-log play clicked\n"
                "down 2 150 630\nmove 2 160 630\nup 2 160 630\n"
                "drag 150 630 200 640 0.1\n"),
            app::ScriptRunner::Status::Finished)
      << runner_->failure();
  // One click each from tap-node, from finger 2, and from the drag. Both moving gestures start and
  // end inside the button, so they still count as clicks.
  EXPECT_EQ(log_.Matching("play clicked").size(), 3u);
}

TEST_F(ScriptTapTest, TapNodeFailsOnNoneOrSeveral) {
  EXPECT_EQ(Run("tap-node Nobody\n"), app::ScriptRunner::Status::Failed);
  EXPECT_THAT(runner_->failure(), ::testing::HasSubstr("no active node named \"Nobody\""));
}

// A name shared by two active nodes must fail the script rather than tap one of them.
TEST_F(ScriptTapTest, TapNodeFailsOnSeveral) {
  EXPECT_EQ(Run("tap-node Twin\n"), app::ScriptRunner::Status::Failed);
  EXPECT_THAT(runner_->failure(), ::testing::HasSubstr("2 active nodes named \"Twin\""));
}

TEST_F(ScriptTapTest, BadArgumentsFailBeforeTheFirstFrameAndWhenRun) {
  EXPECT_EQ(Run("tap 1\n"), app::ScriptRunner::Status::Failed);
  EXPECT_EQ(checked_, "line 1 (tap 1): expected X Y");
  EXPECT_THAT(runner_->failure(), ::testing::HasSubstr("expected X Y"));
}

}  // namespace
}  // namespace burrow::testing
