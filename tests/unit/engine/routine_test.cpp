/*
 * Runs coroutines on a behaviour and checks when each wait completes and what ends a routine
 * early. StartRoutine runs the body up to its first wait, and engine frames then resume it. With a
 * step of 1/60 s, waits turn into exact frame counts.
 */
#include "engine_fixture.h"

#include "platform/engine/async_operation.h"

namespace burrow::testing {
namespace {

class Host : public Behaviour {
  BURROW_COMPONENT(Host)
};

// The journal is held by reference across every wait, so it must outlive the routine.
Routine Journal(std::vector<std::string>& out, float scaled, float real) {
  out.push_back("begin");
  co_await WaitFrame{};
  out.push_back("frame");
  co_await WaitSeconds{scaled};
  out.push_back("scaled");
  co_await WaitRealSeconds{real};
  out.push_back("real");
}

Routine WaitReal(bool& done, float seconds) {
  co_await WaitRealSeconds{seconds};
  done = true;
}

Routine WaitScaled(bool& done, float seconds) {
  co_await WaitSeconds{seconds};
  done = true;
}

Routine Throws() {
  co_await WaitFrame{};
  throw EngineError("routine broke");
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await WaitFrame{};
  }
}

class RoutineTest : public EngineTest {
 protected:
  Host& host_ = world().CreateNode("Host").AddComponent<Host>();
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenStepsOnScaledAndRealTime) {
  std::vector<std::string> out;
  host_.StartRoutine(Journal(out, 0.5f, 0.25f));
  EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
  engine_.Frame();
  EXPECT_EQ(out.back(), "frame");
  // The 0.5 s wait began in the frame just run and needs 30 frames, so after 29 it is still
  // pending.
  Frames(29);
  EXPECT_EQ(out.back(), "frame");
  Frames(1);  // 0.5 s of scaled time
  EXPECT_EQ(out.back(), "scaled");
  // 0.25 s of real time is 15 frames; the routine then returns and leaves the count at zero.
  Frames(15);
  EXPECT_EQ(out.back(), "real");
  EXPECT_EQ(engine_.routines().count(), 0u);
}

TEST_F(RoutineTest, RealSecondsWaitCompletesWhileTimeScaleIsZero) {
  bool real = false;
  bool scaled = false;
  host_.StartRoutine(WaitReal(real, 0.5f));
  host_.StartRoutine(WaitScaled(scaled, 0.5f));
  engine_.time().SetTimeScale(0);
  // 40 frames are about 0.67 s of real time, enough for the 0.5 s real wait, while no scaled time
  // passes.
  Frames(40);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  engine_.time().SetTimeScale(1);
  // 0.5 s is 30 frames; the extra one leaves room for rounding.
  Frames(31);
  EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, ExceptionEndsThatRoutineWithAnErrorLine) {
  int ticks = 0;
  host_.StartRoutine(Throws());
  host_.StartRoutine(Forever(ticks));
  Frames(3);
  EXPECT_TRUE(log_.Contains("[error] routine of Host on 'Host' failed: routine broke"));
  // One tick at the start and one in each of three frames make 4, so the failing routine did not
  // hold up this one.
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(engine_.routines().count(), 1u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirNodesActivityAndDestruction) {
  int ticks = 0;
  host_.StartRoutine(Forever(ticks));
  Frames(2);
  host_.node().SetActive(false);
  Frames(2);
  // One tick at the start plus two frames; the inactive frames add none.
  EXPECT_EQ(ticks, 3);

  host_.node().SetActive(true);
  const RoutineId id = host_.StartRoutine(Forever(ticks));
  host_.StopRoutine(id);
  Frames(1);
  // The new routine ticks once as it starts and is stopped before the frame. The total of 4 also
  // shows that reactivating the node did not revive the first routine.
  EXPECT_EQ(ticks, 4);

  host_.StartRoutine(Forever(ticks));
  world().Destroy(host_.node());
  Frames(3);
  // The start brings the total to 5 and the frame of the destruction to 6; the two later frames
  // add nothing.
  EXPECT_EQ(ticks, 6) << "a routine runs on in the frame its owner is destroyed, then ends";
  EXPECT_EQ(engine_.routines().count(), 0u);
}

}  // namespace
}  // namespace burrow::testing
