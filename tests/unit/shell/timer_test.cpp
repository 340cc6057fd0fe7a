// The timer service on the game clock: units, counts, ids, catch-up, pause, null handlers,
// handlers that change the list.
#include "shell/services/timer_call_back_system.h"

#include "../engine/engine_fixture.h"

#include <gmock/gmock.h>

namespace burrow::shell {
namespace {

using ::testing::ElementsAre;

// Fixture with one timer service on a node "Entry". Tests add tasks straight to the service and
// then step whole frames, so a task is checked at most once every 1/60 s and runs in the first
// frame at or past its due time.
class TimerTest : public burrow::testing::EngineTest {
 protected:
  TimerTest() {
    Node& node = world().CreateNode("Entry");
    timers_ = &node.AddComponent<TimerCallBackSystem>();
  }
  // Frames of 1/60 s until the scaled clock has run `seconds`.
  void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  // Borrowed from the node, which holds the component; the fixture must not delete it.
  TimerCallBackSystem* timers_;
};

// Each row converts 1.5 units, so a wrong factor shows at once: 1.5 days is 1.5 × 86,400,000 =
// 129,600,000 ms. The empty log proves that no known unit takes the error path of the next test.
TEST_F(TimerTest, UnitsConvertToMilliseconds) {
  struct Case {
    TimeUnit unit;
    float expected;
  };
  for (const Case& c : {Case{TimeUnit::MilliSecond, 1.5f}, Case{TimeUnit::Second, 1500.0f},
                        Case{TimeUnit::Minute, 90000.0f}, Case{TimeUnit::Hour, 5400000.0f},
                        Case{TimeUnit::Day, 129600000.0f}})
    EXPECT_FLOAT_EQ(ToMilliseconds(1.5f, c.unit), c.expected) << static_cast<int>(c.unit);
  EXPECT_TRUE(log_.Lines().empty());
}

// The cast makes a value outside the units used above. The task is still added with its delay
// unchanged at 50 ms, so it is due by frame 3 and has run once when the six frames are over.
TEST_F(TimerTest, UnknownUnitIsLoggedAndTakenAsMilliseconds) {
  int runs = 0;
  timers_->AddTimerTask(50, 1, [&] { ++runs; }, static_cast<TimeUnit>(9));
  EXPECT_THAT(log_.Lines(), ElementsAre("[error] 时间单位有错误"));
  ASSERT_EQ(timers_->TimerList.size(), 1u);
  EXPECT_FLOAT_EQ(timers_->TimerList[0]->DelayTime, 50.0f);
  RunSeconds(0.1);
  EXPECT_EQ(runs, 1);
}

// 2000 ms is exactly 120 frames, so this pins the boundary: not in frame 119, but in 120 and not a
// frame later. The 200 extra frames show that the task left the list and does not come back.
TEST_F(TimerTest, OneShotFiresOnTheFirstFrameAtItsDueTimeThenLeaves) {
  std::vector<long> firedAt;
  timers_->AddTimerTask(2000, 1, [&] { firedAt.push_back(engine_.time().frameCount()); }, TimeUnit::MilliSecond);
  // Frame 120 reaches 2.0 s of game clock.
  Frames(119);
  EXPECT_TRUE(firedAt.empty());
  Frames(1);
  EXPECT_THAT(firedAt, ElementsAre(120));
  EXPECT_TRUE(timers_->TimerList.empty());
  Frames(200);
  EXPECT_EQ(firedAt.size(), 1u);
}

// The sign of a count is ignored, so -3 runs three times, while 0 means without end. The clock
// goes on from one row to the next, which works because a due time is counted from the moment the
// task is added.
TEST_F(TimerTest, CountsTable) {
  struct Case {
    int count;
    int expectedRuns;  // within 20 intervals
    bool stays;
  };
  for (const Case& c : {Case{1, 1, false}, Case{-1, 1, false}, Case{3, 3, false}, Case{-3, 3, false},
                        Case{2, 2, false}, Case{0, 20, true}}) {
    int runs = 0;
    // A 100 ms interval over 2.05 s of clock: 20 due times.
    const int id = timers_->AddTimerTask(0.1f, c.count, [&] { ++runs; }, TimeUnit::Second);
    // 123 frames. The twentieth due time is 2.0 s, and the extra 0.05 s is half an interval, so
    // rounding can neither lose that run nor let in another.
    RunSeconds(2.05);
    EXPECT_EQ(runs, c.expectedRuns) << "count " << c.count;
    // The result tells whether the task was still listed. For the endless task the call also
    // removes it before `runs`, which its handler holds by reference, goes out of scope.
    EXPECT_EQ(timers_->DeleteTimerTask(id), c.stays) << "count " << c.count;
  }
}

// 15 frames use up 250 of the 500 ms. The 300 frames at scale 0 add nothing, 14 more reach about
// 483 ms, and two more pass the due time with a frame to spare for rounding.
TEST_F(TimerTest, NoTaskFiresWhileTimeScaleIsZeroAndTheRestElapsesAfter) {
  int runs = 0;
  timers_->AddTimerTask(500, 1, [&] { ++runs; });
  RunSeconds(0.25);
  engine_.time().SetTimeScale(0);
  RunSeconds(5);
  EXPECT_EQ(runs, 0);
  engine_.time().SetTimeScale(1);
  Frames(14);
  EXPECT_EQ(runs, 0);
  Frames(2);
  EXPECT_EQ(runs, 1);
}

// A late task is not run several times in one pass to catch up. The backlog stays in its due time,
// so it is due again in the very next frame.
TEST_F(TimerTest, IntervalShorterThanAFrameRunsOncePerFrameAndFallsBehind) {
  int runs = 0;
  // 5 ms against 16.7 ms frames: due three times a frame, run once.
  timers_->AddTimerTask(5, 0, [&] { ++runs; });
  Frames(30);
  EXPECT_EQ(runs, 30);
  // Re-armed from its last due time: 5 ms + 30 × 5 ms, far behind the 500 ms clock.
  EXPECT_FLOAT_EQ(timers_->TimerList[0]->DelTime, 155.0f);
}

// A run without a handler is not counted, so even a count of 1 never reaches its end and the entry
// stays listed. The second task has the same delay and count and shows that the null one ahead of
// it does not block the pass.
TEST_F(TimerTest, NullHandlerStaysForEverWithoutRunning) {
  timers_->AddTimerTask(10, 1, nullptr);
  int runs = 0;
  timers_->AddTimerTask(10, 1, [&] { ++runs; });
  Frames(60);
  EXPECT_EQ(runs, 1);
  ASSERT_EQ(timers_->TimerList.size(), 1u);
  EXPECT_FALSE(timers_->TimerList[0]->CallBack);
}

// Since the counter restarts, a task added before the first frame and one added after it can both
// hold id 1. A caller that keeps an early id may then reach another task with it.
TEST_F(TimerTest, IdsStartAtOneAndTheFirstFrameResetsTheCounter) {
  // Added before the service's first frame (as the start panel's task is).
  EXPECT_EQ(timers_->AddTimerTask(2000, 1, [] {}), 1);
  Frames(1);
  EXPECT_EQ(timers_->AddTimerTask(2000, 1, [] {}), 1);
  EXPECT_EQ(timers_->AddTimerTask(2000, 1, [] {}), 2);
}

// The highest id given out is 2147483646, one below the largest int, so the counter turns back
// before it could overflow. Zero is a valid id after the turn, though a fresh service starts at 1.
TEST_F(TimerTest, IdsWrapAfterTheLastToZero) {
  timers_->Uid = 2147483645;
  EXPECT_EQ(timers_->GetUId(), 2147483646);
  EXPECT_EQ(timers_->GetUId(), 0);
  EXPECT_EQ(timers_->GetUId(), 1);
}

TEST_F(TimerTest, DeleteAndReplaceFindTheFirstTaskWithTheId) {
  std::vector<std::string> ran;
  // Gets the counter reset of the first frame out of the way before ids are handed out.
  Frames(1);
  const int a = timers_->AddTimerTask(100, 1, [&] { ran.push_back("a"); });
  const int b = timers_->AddTimerTask(100, 1, [&] { ran.push_back("b"); });
  // The replacement keeps the id and the list slot but takes a new delay, count and handler, so
  // "a" never runs. An unknown id gives false and adds nothing, which the size check below
  // confirms.
  EXPECT_TRUE(timers_->ReplaceTimerTask(a, 200, 1, [&] { ran.push_back("a2"); }));
  EXPECT_EQ(timers_->TimerList[0]->UId, a);  // same place in the list
  EXPECT_FALSE(timers_->ReplaceTimerTask(99, 1, 1, [&] { ran.push_back("x"); }));
  EXPECT_FALSE(timers_->DeleteTimerTask(99));
  EXPECT_EQ(timers_->TimerList.size(), 2u);
  EXPECT_TRUE(timers_->DeleteTimerTask(b));
  RunSeconds(1);
  EXPECT_THAT(ran, ElementsAre("a2"));
}

// New tasks go to the end of the list, behind "second". The pass must look at the list as it
// grows: the task with delay 0 is already due and is reached in the same frame, the one with 100
// ms is not.
TEST_F(TimerTest, TasksRunInOrderAndADueTaskAddedByAHandlerRunsInTheSamePass) {
  std::vector<std::string> ran;
  timers_->AddTimerTask(10, 1, [&] {
    ran.push_back("first");
    timers_->AddTimerTask(0, 1, [&] { ran.push_back("added now"); });
    timers_->AddTimerTask(100, 1, [&] { ran.push_back("added later"); });
  });
  timers_->AddTimerTask(10, 1, [&] { ran.push_back("second"); });
  Frames(1);
  EXPECT_THAT(ran, ElementsAre("first", "second", "added now"));
  RunSeconds(0.2);
  EXPECT_THAT(ran, ElementsAre("first", "second", "added now", "added later"));
}

// The list holds earlier, deleter, after. Both deletions happen while the deleter runs and move
// "after" from index 2 to 0, so a pass that simply went on to the next index would skip it.
TEST_F(TimerTest, HandlerThatDeletesTasksLeavesTheOthersIntact) {
  std::vector<std::string> ran;
  // Captured by reference, because the id is known only once AddTimerTask has returned.
  int self = 0;
  const int earlier = timers_->AddTimerTask(1000, 0, [&] { ran.push_back("earlier"); });
  self = timers_->AddTimerTask(10, 0, [&] {
    ran.push_back("deleter");
    timers_->DeleteTimerTask(earlier);  // shifts the list under the pass
    timers_->DeleteTimerTask(self);     // and removes itself
  });
  timers_->AddTimerTask(10, 2, [&] { ran.push_back("after"); });
  Frames(1);
  EXPECT_THAT(ran, ElementsAre("deleter", "after"));
  ASSERT_EQ(timers_->TimerList.size(), 1u);
  EXPECT_EQ(timers_->TimerList[0]->Count, 1);  // ran once, one run left
}

// The replacement takes over the id and slot of a task that is on its last run. Removal after the
// handler must therefore check that the entry is still the task that ran, or it would throw the
// new one away.
TEST_F(TimerTest, LastRunOfAHandlerThatReplacesItselfKeepsTheReplacement) {
  int first = 0, second = 0;
  int id = 0;
  id = timers_->AddTimerTask(10, 1, [&] {
    ++first;
    timers_->ReplaceTimerTask(id, 50, 1, [&] { ++second; });
  });
  Frames(1);
  EXPECT_EQ(first, 1);
  ASSERT_EQ(timers_->TimerList.size(), 1u);  // the replacement, not removed as "the last run"
  RunSeconds(0.1);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(timers_->TimerList.empty());
}

// Due at 10 and 20 ms, so frames 1 and 2 each make one run. A throwing run uses up the count as a
// normal one does; otherwise the task would fail again in every later frame.
TEST_F(TimerTest, FailingHandlerIsLoggedAndTheTaskStillCounts) {
  timers_->AddTimerTask(10, 2, [] { throw EngineError("boom"); });
  Frames(2);
  EXPECT_TRUE(log_.Contains("timer task failed: boom"));
  EXPECT_TRUE(timers_->TimerList.empty());
}

}  // namespace
}  // namespace burrow::shell
