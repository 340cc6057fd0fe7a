/*
 * Parses short scripts and runs them against the fixture's engine, checking how they end and what
 * they did to the world. Run turns the text into commands, hands them to a new ScriptRunner and
 * alternates one step with one engine frame until the runner stops or the frames run out.
 */
#include "app/script.h"
#include "engine_fixture.h"

namespace burrow::testing {
namespace {

using app::ParseScript;
using app::ScriptRunner;

class ScriptTest : public EngineTest {
 protected:
  // Runs the script one step a frame until it stops or `frames` have passed.
  ScriptRunner& Run(const std::string& text, int frames = 600) {
    auto parse = ParseScript(text);
    EXPECT_FALSE(parse.error) << *parse.error;
    runner_ = std::make_unique<ScriptRunner>(engine_, std::move(parse.commands));
    for (int i = 0; i < frames && runner_->status() == ScriptRunner::Status::Running; ++i) {
      runner_->Step();
      engine_.Frame();
    }
    // The reference points into runner_, so the next Run leaves it dangling.
    return *runner_;
  }
  std::unique_ptr<ScriptRunner> runner_;
};

TEST_F(ScriptTest, ParsesQuotesAndCommentsAndNamesTheBadLine) {
  const auto parse = ParseScript("# a comment\n\nexpect-log \"two words\"\nmessage AndroidObj SetVersion 1\n");
  ASSERT_FALSE(parse.error);
  ASSERT_EQ(parse.commands.size(), 2u);
  EXPECT_EQ(parse.commands[0].args, (std::vector<std::string>{"two words"}));
  EXPECT_EQ(parse.commands[1].line, 4);
  EXPECT_EQ(*ParseScript("wait 1\ntap \"unclosed\n").error, "line 2: unbalanced quotes");
}

TEST_F(ScriptTest, WaitGoesOnInRealTimeWhileTheGameIsPaused) {
  engine_.time().SetTimeScale(0);
  // The game clock stands still at scale 0, so the wait must use unscaled time to reach quit
  // within 40 frames.
  EXPECT_EQ(Run("wait 0.5\nquit\n", 40).status(), ScriptRunner::Status::Quit);
  EXPECT_NEAR(engine_.time().unscaledTime(), 0.5, 2.0 / 60);
}

TEST_F(ScriptTest, AFailedExpectationSaysWhy) {
  auto& runner = Run("expect-scene Nowhere\n");
  EXPECT_EQ(runner.status(), ScriptRunner::Status::Failed);
  // No scene was made active here, hence the empty name.
  EXPECT_EQ(runner.failure(), "script line 1 (expect-scene Nowhere): active scene is \"\"");
}

TEST_F(ScriptTest, PlacePosesANodeAndKeepsWhatIsLeftOut) {
  Node& camera = world().CreateNode("MainCharCamera");
  camera.transform().SetPosition({1, 2, 3});
  camera.transform().SetEulerAngles({10, 20, 0});
  // A "-" keeps the present value. The first line changes x and z and leaves y at 2; the second
  // leaves the position and turns only the second angle, from 20 to 90.
  EXPECT_EQ(Run("place MainCharCamera -4.5 - 7\nplace MainCharCamera - - - - 90 -\n").status(),
            ScriptRunner::Status::Finished);
  EXPECT_TRUE(ApproxEqual(camera.transform().position(), Vec3(-4.5f, 2, 7)));
  EXPECT_NEAR(camera.transform().eulerAngles().x, 10, 1e-3);
  EXPECT_NEAR(camera.transform().eulerAngles().y, 90, 1e-3);
  for (const char* bad : {"place Nobody 0 0 0\n", "place MainCharCamera x 0 0\n", "place MainCharCamera 0\n"})
    EXPECT_EQ(Run(bad).status(), ScriptRunner::Status::Failed) << bad;
}

}  // namespace
}  // namespace burrow::testing
