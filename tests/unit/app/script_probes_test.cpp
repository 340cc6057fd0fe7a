// The probes a match's flow tests read the game with, and the node paths they name nodes by.
#include "app/script.h"
#include "engine_fixture.h"
#include "platform/engine/node_path.h"
#include "platform/ui/text.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

using app::ParseScript;
using app::ScriptRunner;

// Two panels with a close button each, the second nested a level deeper, and a label.
class ScriptProbesTest : public EngineTest {
 protected:
  // PausePanel holds its button directly, while GameOverPanel holds one of the same name inside
  // Frame. That makes the bare button name ambiguous and lets a path skip a level. Rabbit1 stands
  // outside the canvas at a known position for the distance probes.
  ScriptProbesTest() {
    world().SetActiveScene(world().CreateScene("Battle"));
    Node& canvas = world().CreateNode("Canvas");
    Node& pause = world().CreateNode("PausePanel", &canvas);
    world().CreateNode("CloseBtn_Inter", &pause);
    Node& over = world().CreateNode("GameOverPanel", &canvas);
    Node& frame = world().CreateNode("Frame", &over);
    world().CreateNode("CloseBtn_Inter", &frame);
    Node& label = world().CreateNode("TipMessage", &canvas);
    label.AddComponent<Text>().SetText("你有<size=30><color=#7B68EE>20秒</color></size> 时间");
    Node& rabbit = world().CreateNode("Rabbit1");
    rabbit.transform().SetPosition({7, 0, 20});
  }

  // `before` runs once the runner exists (it counts log lines from then on).
  ScriptRunner::Status Run(const std::string& text, const std::function<void()>& before = {}) {
    // Each call replaces runner_ and checked_, so a failure text read afterwards belongs to the
    // latest script.
    auto parse = ParseScript(text);
    // EXPECT is used because the ASSERT macros cannot return from a function that has a result.
    // The error is dereferenced only when the check fails, which is when it exists.
    EXPECT_FALSE(parse.error) << *parse.error;
    runner_ = std::make_unique<ScriptRunner>(engine_, std::move(parse.commands));
    // Bad arguments are found here already; they fail the run on their line as well.
    checked_ = runner_->CheckCommands();
    if (before) before();
    // The limit of 60 steps ends a script that never finishes. Its status is then still Running,
    // which matches neither Finished nor Failed.
    for (int i = 0; i < 60 && runner_->status() == ScriptRunner::Status::Running; ++i) {
      runner_->Step();
      engine_.Frame();
    }
    return runner_->status();
  }
  std::unique_ptr<ScriptRunner> runner_;
  std::optional<std::string> checked_;
};

TEST_F(ScriptProbesTest, PathsNameANodeByItsAncestorsAtAnyDepth) {
  // The bare name finds both buttons, and one ancestor in front is enough to tell them apart.
  EXPECT_EQ(FindActiveByPath(world(), "CloseBtn_Inter").size(), 2u);
  EXPECT_EQ(FindActiveByPath(world(), "PausePanel/CloseBtn_Inter").size(), 1u);
  EXPECT_EQ(FindActiveByPath(world(), "GameOverPanel/CloseBtn_Inter").size(), 1u);
  EXPECT_EQ(FindActiveByPath(world(), "Canvas/GameOverPanel/CloseBtn_Inter").size(), 1u);
  // The ancestors in a path need not be direct parents: Canvas is two levels above one button and
  // three above the other, and both match.
  EXPECT_EQ(FindActiveByPath(world(), "Canvas/CloseBtn_Inter").size(), 2u);
  // Ancestors in the wrong order, or one the node does not have, match nothing.
  EXPECT_TRUE(FindActiveByPath(world(), "GameOverPanel/Canvas/CloseBtn_Inter").empty());
  // Frame exists, but under GameOverPanel, so it does not help a path that starts at PausePanel.
  EXPECT_TRUE(FindActiveByPath(world(), "PausePanel/Frame/CloseBtn_Inter").empty());
  // A node does not count as its own ancestor.
  EXPECT_TRUE(FindActiveByPath(world(), "CloseBtn_Inter/CloseBtn_Inter").empty());
  // The single-node lookup returns either a node or a message; two matches give the message rather
  // than the first node found.
  EXPECT_EQ(std::get<std::string>(FindOneActiveByPath(world(), "CloseBtn_Inter")),
            "2 active nodes named \"CloseBtn_Inter\"");

  // Switching off the panel takes its button out of the search, though the button itself was not
  // touched. The bare name then has one match left, the button inside Frame.
  std::get<Node*>(FindOneActiveByPath(world(), "PausePanel"))->SetActive(false);
  EXPECT_TRUE(FindActiveByPath(world(), "PausePanel/CloseBtn_Inter").empty());
  EXPECT_EQ(std::get<Node*>(FindOneActiveByPath(world(), "CloseBtn_Inter"))->parent()->name(), "Frame");
}

TEST_F(ScriptProbesTest, ActiveAndInactive) {
  // expect-active is content with two matches, and expect-inactive passes for a name no node has,
  // such as VictoryPanel. expect-count wants the exact number, zero included.
  EXPECT_EQ(Run("expect-active PausePanel/CloseBtn_Inter\nexpect-active CloseBtn_Inter\n"
                "expect-inactive VictoryPanel\nexpect-inactive PausePanel/Frame\n"
                "expect-count CloseBtn_Inter 2\nexpect-count Canvas/PausePanel 1\nexpect-count VictoryPanel 0\n"),
            ScriptRunner::Status::Finished)
      << runner_->failure();
  EXPECT_EQ(Run("expect-inactive CloseBtn_Inter\n"), ScriptRunner::Status::Failed);
  EXPECT_THAT(runner_->failure(), ::testing::HasSubstr("2 active node(s) match"));
  EXPECT_EQ(Run("expect-active VictoryPanel\n"), ScriptRunner::Status::Failed);
  EXPECT_EQ(Run("expect-count CloseBtn_Inter 1\n"), ScriptRunner::Status::Failed);
  EXPECT_THAT(runner_->failure(), ::testing::HasSubstr("2 active node(s) match"));
}

TEST_F(ScriptProbesTest, TextComparesTheWholeRestOfTheLineWithItsMarkup) {
  EXPECT_EQ(Run("expect-text Canvas/TipMessage 你有<size=30><color=#7B68EE>20秒</color></size> 时间\n"),
            ScriptRunner::Status::Finished)
      << runner_->failure();
  // The words are those a player would read, but the comparison uses the raw string, so leaving
  // out the tags fails.
  EXPECT_EQ(Run("expect-text TipMessage 你有20秒 时间\n"), ScriptRunner::Status::Failed);
  EXPECT_THAT(runner_->failure(), ::testing::HasSubstr("its text is \"你有<size=30>"));
  // A node without a text, and the empty text written as "".
  EXPECT_EQ(Run("expect-text Rabbit1 x\n"), ScriptRunner::Status::Failed);
  // The empty text needs its own notation, since nothing after the node path would look like a
  // missing argument.
  std::get<Node*>(FindOneActiveByPath(world(), "TipMessage"))->GetComponent<Text>()->SetText("");
  EXPECT_EQ(Run("expect-text TipMessage \"\"\n"), ScriptRunner::Status::Finished) << runner_->failure();
}

TEST_F(ScriptProbesTest, NearAndFarMeasureWorldPosition) {
  // The rabbit is at z 20. The point at 20.5 is exactly 0.5 away, so near includes its limit; the
  // point at 21 is 1 away, which is beyond 0.5 and satisfies far.
  EXPECT_EQ(Run("expect-near Rabbit1 7 0 20.5 0.5\nexpect-far Rabbit1 7 0 21 0.5\n"), ScriptRunner::Status::Finished)
      << runner_->failure();
  // From the origin the distance is the root of 49 + 400, about 21.2, well over the limit of 1.
  EXPECT_EQ(Run("expect-near Rabbit1 0 0 0 1\n"), ScriptRunner::Status::Failed);
  EXPECT_THAT(runner_->failure(), ::testing::HasSubstr("it is at (7.000, 0.000, 20.000)"));
  // The point is the rabbit's own position, so the distance is 0 and not beyond 3.
  EXPECT_EQ(Run("expect-far Rabbit1 7 0 20 3\n"), ScriptRunner::Status::Failed);
  EXPECT_EQ(Run("expect-near Rabbit1 7 0 x 1\n"), ScriptRunner::Status::Failed);
  // This message comes from CheckCommands, which ran before the first step; the run above failed
  // on the same line too.
  EXPECT_EQ(checked_, "line 1 (expect-near Rabbit1 7 0 x 1): expected numbers");
}

TEST_F(ScriptProbesTest, TimeScaleAndLogCount) {
  engine_.time().SetTimeScale(0);
  // Passed as `before`, so the lines are written after the runner starts counting. The first text
  // is contained in both lines and counts 2; the quoted one, with its space, is in the second line
  // only.
  const auto twoLines = [] {
    log::Info("游戏失败");
    log::Info("游戏失败 again");
  };
  EXPECT_EQ(Run("expect-time-scale 0\nexpect-log-count 游戏失败 2\nexpect-log-count \"游戏失败 again\" 1\n"
                "expect-log-count 游戏胜利 0\n",
                twoLines),
            ScriptRunner::Status::Finished)
      << runner_->failure();
  EXPECT_EQ(Run("expect-time-scale 1\n"), ScriptRunner::Status::Failed);
  EXPECT_THAT(runner_->failure(), ::testing::HasSubstr("the time scale is 0"));
  // The same two lines are logged again, and the failure reports 2 rather than 4: a new runner
  // does not count what was logged before it.
  EXPECT_EQ(Run("expect-log-count 游戏失败 1\n", twoLines), ScriptRunner::Status::Failed);
  EXPECT_THAT(runner_->failure(), ::testing::HasSubstr("2 line(s) contain it"));
  // A missing count fails the run; it is not taken as "at least once".
  EXPECT_EQ(Run("expect-log-count 游戏失败\n"), ScriptRunner::Status::Failed);
}

}  // namespace
}  // namespace burrow::testing
