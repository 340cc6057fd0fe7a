// The monkey: it presses what is there to press, finds any error line, excuses those its own
// nonsense causes (a handler's refusal, a callback to nobody); the game binary's --monkey run.
#include "../engine/engine_fixture.h"

#include "platform/engine/module_context.h"
#include "app/monkey.h"
#include "app/options.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/native/native_module.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_module.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace burrow::testing {
namespace {

// A component that misbehaves on demand. With both flags off its Update does nothing, and only the
// message handler can fail.
class Faulty : public Behaviour {
  BURROW_COMPONENT(Faulty)
 public:
  bool fail = false;
  bool complain = false;

 protected:
  void Awake() override {
    // Throws for a kind other than "1", as a handler does that refuses nonsense. Such a refusal
    // must not become a finding, unlike the exception thrown from Update.
    OnMessage("AdSuccessCallBack", [](std::string_view kind) {
      if (kind != "1") throw EngineError("not a kind");
    });
  }
  void Update() override {
    if (fail) throw EngineError("broken");
    if (complain) log::Error("MainPanel下的PauseBtn_Inter没有注册");
  }
};

class MonkeyTest : public EngineTest {
 protected:
  MonkeyTest() {
    ModuleOptions options;
    options.headless = true;
    ModuleContext context{engine_, options, nullptr};
    // The step is registered once, before a monkey exists, so it has to test the pointer. Play
    // puts a new monkey there and the same step then drives it.
    engine_.AddFrameStep(FramePhase::Input, "monkey", [this] {
      if (monkey_) monkey_->Step();
    });
    InstallInput(context);
    InstallUi(context);
    native::InstallNativeRecorder(engine_);
    world().SetActiveScene(world().CreateScene("Test"));
    WriteContent("UI/Menu.json", R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [
        {"name": "Play", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [100, 600], "sizeDelta": [40, 30]}, {"type": "Image"}, {"type": "Button"}]}]})");
    // Anchors and pivot are all at zero, so the button covers 100 to 140 across and 600 to 630 up
    // from the anchor corner. Clicks are counted through its ordinary listener, so a tap counts
    // only if it goes through the UI.
    engine_.resources().Instantiate("UI/Menu");
    world().Find("Play")->GetComponent<Button>()->onClick().AddListener([this] { ++clicks_; });
    faulty_ = &world().CreateNode("AndroidObj").AddComponent<Faulty>();
  }

  // Plays `frames` frames with `seed`; the log lines it caused.
  std::vector<std::string> Play(std::uint64_t seed, int frames) {
    // Each call starts a new monkey from the seed. The log is cleared after that, so the returned
    // lines come from the frames played here.
    monkey_ = std::make_unique<app::Monkey>(engine_, engine_.Service<Input>(), seed);
    log_.Clear();
    // Inspect follows the frame it judges. The loop ends at the first finding, so a call may play
    // fewer frames than asked.
    for (int i = 0; i < frames && !monkey_->Finding(); ++i) {
      engine_.Frame();
      monkey_->Inspect();
    }
    return log_.Lines();
  }

  // Empty until the first Play; tests read actions and findings from it afterwards.
  std::unique_ptr<app::Monkey> monkey_;
  Faulty* faulty_ = nullptr;
  int clicks_ = 0;
};

TEST_F(MonkeyTest, PressesTheActiveButtonAndSendsJunkWithoutCallingItAFault) {
  Play(7, 3000);
  EXPECT_GT(monkey_->actions(), 50);
  EXPECT_GT(clicks_, 5) << "a small button among a big screen: the taps go where buttons are";
  // The finding is dereferenced only when the expectation fails, which is just when there is one.
  EXPECT_FALSE(monkey_->Finding()) << *monkey_->Finding();
}

TEST_F(MonkeyTest, AnErrorEscapingACallbackIsAFinding) {
  faulty_->fail = true;
  Play(7, 10);
  // Must stop the test here: the next line dereferences the finding, which would be empty.
  ASSERT_TRUE(monkey_->Finding());
  EXPECT_THAT(*monkey_->Finding(), ::testing::HasSubstr("Update of Faulty on 'AndroidObj' failed: broken"));
}

TEST_F(MonkeyTest, AnyOtherErrorLineIsAFindingToo) {
  // Nothing is thrown in this case. The logged line alone must be enough, and the finding is that
  // whole line with its level in front, non-ASCII text unchanged.
  faulty_->complain = true;
  Play(7, 10);
  ASSERT_TRUE(monkey_->Finding());
  EXPECT_EQ(*monkey_->Finding(), "[error] MainPanel下的PauseBtn_Inter没有注册");
}

// The game binary's run: headless, seeded, ends with the figures; a run that finds nothing
// exits 0.
TEST(MonkeyRun, TheGamePlaysForItsTimeAndSaysWhatItDid) {
  // Preferences of its own keep the run away from those of a player or of another test process.
  const auto prefs = std::filesystem::temp_directory_path() / ("burrow-monkey-" + std::to_string(::getpid()) + ".db");
  const std::string command = std::string(BURROW_BINARY) + " --headless --monkey 3 --seed 5 --prefs " +
                              prefs.string() + " 2>&1";
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = ::pclose(pipe);
  std::filesystem::remove(prefs);
  // WEXITSTATUS means something only after a normal exit, so WIFEXITED is asked first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  // Three seconds at 60 frames a second; a launch that quits counts its quitting frame too.
  EXPECT_THAT(output, ::testing::ContainsRegex("monkey: seed 5, 18[01] frames in [0-9]+ launch\\(es\\), [0-9]+ actions, nothing found"));
}

}  // namespace
}  // namespace burrow::testing
