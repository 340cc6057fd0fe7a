// The failure boundary's rule for an error that comes back every frame: written once, then as
// a count when it stops (or now and then while it goes on); other failures are not held back.
#include "engine_fixture.h"

#include "platform/engine/repeated_failures.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

using ::testing::ElementsAre;

// Throws from Update for as long as fail is set. The message is part of the logged line, so
// changing it in mid-run makes a different failure.
class Failing : public Behaviour {
  BURROW_COMPONENT(Failing)
 public:
  bool fail = true;
  std::string what = "the HUD does not exist yet";

 protected:
  void Update() override {
    if (fail) throw EngineError(what);
  }
};

class RepeatedFailureTest : public EngineTest {};

TEST_F(RepeatedFailureTest, AnUpdateFailingEveryFrameIsLoggedOnceThenAsACount) {
  Failing& failing = world().CreateNode("GameMain").AddComponent<Failing>();
  Frames(120);
  EXPECT_THAT(log_.Matching("[error]"),
              ElementsAre("[error] Update of Failing on 'GameMain' failed: the HUD does not exist yet"));
  // The run ends with the first frame that lacks the line. Of 120 failures the first was written
  // in full, which leaves 119 for the count.
  failing.fail = false;
  Frames(2);
  EXPECT_THAT(
      log_.Matching("[error]"),
      ElementsAre(
          "[error] Update of Failing on 'GameMain' failed: the HUD does not exist yet",
          "[error] Update of Failing on 'GameMain' failed: the HUD does not exist yet (repeated 119 more times)"));
}

TEST_F(RepeatedFailureTest, ALongRunSaysSoNowAndThenAndAnotherFailureIsNotHeldBack) {
  Failing& failing = world().CreateNode("GameMain").AddComponent<Failing>();
  // Stops exactly at the report interval: one line written plus the rest as a count, hence the
  // minus 1 below. The changed message then appears in its first frame.
  Frames(static_cast<int>(RepeatedFailures::kReportFrames));
  failing.what = "something else";
  Frames(1);
  EXPECT_THAT(log_.Matching("[error]"),
              ElementsAre("[error] Update of Failing on 'GameMain' failed: the HUD does not exist yet",
                          "[error] Update of Failing on 'GameMain' failed: the HUD does not exist yet (repeated " +
                              std::to_string(RepeatedFailures::kReportFrames - 1) + " more times)",
                          "[error] Update of Failing on 'GameMain' failed: something else"));
}

// True from Admit means write it now. In the second frame a is held, having come in the first,
// while b is new. The third frame has neither, so a's run ends with its one held repeat; b had
// none and yields no line. Finish is empty because the new a was written, not held.
TEST(RepeatedFailures, OnlyALineThatCameBackInALaterFrameIsHeld) {
  RepeatedFailures failures;
  EXPECT_TRUE(failures.Admit("a"));
  EXPECT_TRUE(failures.Admit("a")) << "twice in one frame";
  EXPECT_TRUE(failures.EndFrame().empty());
  EXPECT_FALSE(failures.Admit("a"));
  EXPECT_TRUE(failures.Admit("b"));
  EXPECT_TRUE(failures.EndFrame().empty());
  EXPECT_THAT(failures.EndFrame(), ElementsAre("a (repeated 1 more times)"));
  EXPECT_TRUE(failures.Admit("a")) << "a new run";
  EXPECT_TRUE(failures.Finish().empty());
}

}  // namespace
}  // namespace burrow::testing
