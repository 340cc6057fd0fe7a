// The opponent's rules that need no engine: waypoint picks, the arrival latch, stuck
// detection, the door claim, the range and touch tests, the prop inspection, the alarms and
// the hint marker's lifetime.
#include "opponent/door_claim.h"
#include "opponent/hint_marker_clock.h"
#include "opponent/hint_marker_pulse.h"
#include "opponent/prop_inspection.h"
#include "opponent/reach_tests.h"
#include "opponent/ring_down_alarms.h"
#include "opponent/stuck_detector.h"
#include "opponent/waypoint_patrol.h"

#include <gtest/gtest.h>

namespace burrow::opponent {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(WaypointPick, FirstPickTakesAnyIndexAndARepeatedDrawMovesOn) {
  WaypointPatrol patrol;
  // Nothing is aimed at inside this loop, so there is no current index to avoid and each draw
  // comes back unchanged.
  for (int drawn = 0; drawn < 15; ++drawn) EXPECT_EQ(patrol.FreshIndex(drawn), drawn) << "no current waypoint yet";
  patrol.Aim(6, Vec3(11, 9.3f, -4));
  // Only a draw equal to the current index is moved: 6 becomes 7, while 3 below is returned as
  // drawn.
  EXPECT_EQ(patrol.FreshIndex(6), 7);
  EXPECT_EQ(patrol.FreshIndex(3), 3);
  patrol.Aim(14, Vec3(12, 0, -1.5f));
  // One step up from 14 would be 15, past the last waypoint, so this one repeat steps down
  // instead.
  EXPECT_EQ(patrol.FreshIndex(14), 13) << "the last index falls back";
  patrol.Aim(0, Vec3(4, 0, -9));
  EXPECT_EQ(patrol.FreshIndex(0), 1);
}

TEST(WaypointPick, NeverTheSameIndexTwiceInARow) {
  WaypointPatrol patrol;
  // Runs through all 15 * 15 = 225 pairs of current and drawn index, so the range and the
  // no-repeat rule do not hang on a lucky draw.
  for (int previous = 0; previous < 15; ++previous)
    for (int drawn = 0; drawn < 15; ++drawn) {
      patrol.Aim(previous, Vec3(0));
      const int next = patrol.FreshIndex(drawn);
      EXPECT_NE(next, previous);
      EXPECT_GE(next, 0);
      EXPECT_LT(next, 15);
    }
}

TEST(ArrivalLatch, ReplacesAReachedWaypointOnceUntilItsToleranceIsLeft) {
  WaypointPatrol patrol;
  patrol.Aim(2, Vec3(9, 0, -5.5f));
  EXPECT_FALSE(patrol.ReachedFresh(Vec3(9, 0, -6.1f))) << "0.6 off on z";
  // Each axis is compared on its own against 0.5. The offsets 0.4, 0.3 and 0.4 all pass, although
  // the straight-line distance is about 0.64.
  EXPECT_TRUE(patrol.ReachedFresh(Vec3(9.4f, 0.3f, -5.1f)));
  // The caller aims at the fresh waypoint; standing where it is changes nothing more.
  patrol.Aim(3, Vec3(12, 4.75f, -6));
  // The new target is far off, so this call also releases the latch that the arrival above had
  // set.
  EXPECT_FALSE(patrol.ReachedFresh(Vec3(9.4f, 0.3f, -5.1f)));
  EXPECT_FALSE(patrol.IsResetPos);

  // A second waypoint in the same place (tolerances overlap): latched until it is left.
  patrol.Aim(4, Vec3(9, 0, -5.5f));
  EXPECT_TRUE(patrol.ReachedFresh(Vec3(9, 0, -5.5f)));
  patrol.Aim(5, Vec3(9.2f, 0, -5.5f));
  // The new target is just 0.2 away, so without the latch this would count as another arrival, and
  // overlapping waypoints could set off a pick on each frame.
  EXPECT_FALSE(patrol.ReachedFresh(Vec3(9, 0, -5.5f))) << "still inside: no second pick";
  // At 2.2 from the target the position is outside the tolerance. This call reports no arrival but
  // releases the latch, which lets the next one succeed.
  EXPECT_FALSE(patrol.ReachedFresh(Vec3(7, 0, -5.5f)));
  EXPECT_TRUE(patrol.ReachedFresh(Vec3(9.2f, 0, -5.4f)));
}

TEST(ArrivalLatch, ComparesTheHeightToo) {
  WaypointPatrol patrol;
  patrol.Aim(3, Vec3(12, 4.75f, -6));
  EXPECT_FALSE(patrol.ReachedFresh(Vec3(12, 0, -6))) << "the floor below";
  // 4.75 - 4.25 is exactly 0.5 in floating point, so this tests the strict comparison itself. The
  // next line is 0.45 off and passes.
  EXPECT_FALSE(patrol.ReachedFresh(Vec3(12, 4.25f, -6))) << "exactly 0.5 is not within";
  EXPECT_TRUE(patrol.ReachedFresh(Vec3(12, 4.3f, -6)));
}

// Frames of standing at `at` until the detector sends the opponent on; -1 if never in `frames`.
int FramesUntilSentOn(StuckDetector& jam, const Vec3& at, int frames) {
  // Counting from 1 makes the result the number of samples taken, including the one that gave the
  // verdict. The detector keeps its state between calls, so a later call goes on from where this
  // one ended.
  for (int i = 1; i <= frames; ++i)
    if (jam.Sample(at, kDt) == StuckDetector::Verdict::SendOn) return i;
  return -1;
}

TEST(StuckDetection, AnOpponentStandingStillIsSentOnOnceWithinAboutFourSeconds) {
  StuckDetector jam;
  const Vec3 spot(4, 0, -2);
  const int frames = FramesUntilSentOn(jam, spot, 600);
  // Four seconds are 240 frames. The two extra frames leave room for rounding in the summed time
  // and for comparing against the sample once it is taken.
  EXPECT_GT(frames, 240) << "the first sample is taken after four seconds";
  EXPECT_LE(frames, 242);
  // The spell goes on: stuck every frame, sent on no more.
  for (int i = 0; i < 300; ++i) EXPECT_EQ(jam.Sample(spot, kDt), StuckDetector::Verdict::Stuck);
  EXPECT_TRUE(jam.IsJamming);
}

TEST(StuckDetection, MovingNeverCountsAndStoppingAnywhereIsCaughtByTheNextSamples) {
  StuckDetector jam;
  Vec3 at(0, 0, 0);
  // Ten seconds of walking at 0.05 a frame pass more than one sampling moment, and none of them
  // may report a stop.
  for (int i = 0; i < 600; ++i) {
    at.x += 0.05f;
    EXPECT_EQ(jam.Sample(at, kDt), StuckDetector::Verdict::Moving);
  }
  // Stopping at any phase of the sampling clock is caught within one sample period and a frame.
  for (int phase = 0; phase < 240; phase += 37) {
    StuckDetector fresh;
    Vec3 walker(0, 0, 0);
    for (int i = 0; i < 300 + phase; ++i) {
      walker.z += 0.05f;
      fresh.Sample(walker, kDt);
    }
    const int frames = FramesUntilSentOn(fresh, walker, 600);
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 242) << "phase " << phase;
  }
}

TEST(StuckDetection, ALaterStandStartsANewSpell) {
  StuckDetector jam;
  const Vec3 first(1, 0, 1), second(5, 0, 5);
  ASSERT_GT(FramesUntilSentOn(jam, first, 600), 0);
  // One sample at another place ends the spell. If the flag stayed set, the second stand would be
  // reported as stuck but never sent on.
  EXPECT_EQ(jam.Sample(second, kDt), StuckDetector::Verdict::Moving);
  EXPECT_FALSE(jam.IsJamming);
  EXPECT_GT(FramesUntilSentOn(jam, second, 600), 0);
}

TEST(DoorClaim, ClaimsAShutDoorWithinReachOnceUntilAFartherDoorClearsTheLatch) {
  struct Case {
    float distance, eulerY;
    bool claimed;
  };
  // Both limits belong to the claim: 4.0 and 10 pass, 4.1 and 10.5 do not. 359.5 is refused
  // because the angle is not wrapped round to -0.5.
  const Case cases[] = {
      {3.9f, 0, true},     {4.0f, 10, true},   {4.0f, 10.5f, false}, {4.1f, 0, false},
      {2.0f, 90, false},   {1.0f, 359.5f, false},
  };
  for (const Case& c : cases) {
    // A new claim for each case, since the latch from an accepted one would refuse the next.
    DoorClaim claim;
    EXPECT_EQ(claim.Consider(c.distance, c.eulerY), c.claimed) << c.distance << " m, y " << c.eulerY;
    EXPECT_EQ(claim.IsAddName, c.claimed);
  }

  DoorClaim claim;
  EXPECT_TRUE(claim.Consider(2, 0));
  EXPECT_FALSE(claim.Consider(3, 0)) << "one door at a time";
  EXPECT_FALSE(claim.Consider(2, 0)) << "the latch holds while every door is near";
  // A door beyond reach is not claimed but does release the latch, so the result depends on the
  // order in which the doors are looked at.
  EXPECT_FALSE(claim.Consider(9, 0)) << "a farther door later in the list";
  EXPECT_FALSE(claim.IsAddName);
  EXPECT_TRUE(claim.Consider(2, 3)) << "claimed again in the next frame";
}

TEST(HintPulse, RestsAtOneAndSwellsOnceAPeriod) {
  const struct {
    float time, scale;
  } cases[] = {{0, 1}, {0.15f, 1.15f}, {0.3f, 1.3f}, {0.45f, 1.15f}, {0.6f, 1}, {0.9f, 1.3f}, {60.3f, 1.3f}};
  // The peak comes at half the period, 0.3 s, with 1 + 0.3 = 1.3. At 60.3 s a hundred periods of
  // 0.6 have passed and the beat is at its peak again, so it does not drift over a long match.
  for (const auto& c : cases) EXPECT_NEAR(HintPulseScale(c.time, 0.6f, 0.3f), c.scale, 1e-3f) << "at " << c.time << " s";
  // A zero period cannot be divided by; the scale stays at exactly 1.
  EXPECT_EQ(HintPulseScale(0.3f, 0, 0.3f), 1) << "no period: no beat";
}

TEST(ReachTests, TouchSphereBoundaries) {
  struct Case {
    Vec3 other;
    bool inside;
  };
  const Vec3 user(0, 0, 0);
  // Height has its own limit of 1 beside the radius of 2, and both limits are inside. The offset
  // (0.5, 1.2, 0) is only 1.3 away and still refused for its height.
  const Case cases[] = {
      {{1.9f, 0, 0}, true},    {{2.0f, 0, 0}, true},     {{2.01f, 0, 0}, false}, {{0.5f, 1.2f, 0}, false},
      {{0.5f, -1.2f, 0}, false}, {{0, 1.0f, 0}, true},   {{0, -1.0f, 0}, true},  {{1.5f, 0.9f, 0.5f}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(InSphere(user, c.other, 1, 2), c.inside) << c.other.x << ", " << c.other.y << ", " << c.other.z;
}

TEST(ReachTests, DetectionRangeBoundaries) {
  struct Case {
    Vec3 other;
    bool inRange;
  };
  const Vec3 seeker(4, 4.75f, -2);
  // At (19, 5.5) the other is about 19.8 away, less than 20, so only the separate height limit of
  // 5 refuses it. Exactly 5 up and exactly 20 away still count.
  const Case cases[] = {
      {seeker + Vec3(19.9f, 0, 0), true},  {seeker + Vec3(0, 0, 20.1f), false},
      {seeker + Vec3(19, 5.5f, 0), false}, {seeker + Vec3(3, 5, 0), true},
      {seeker + Vec3(3, -5.01f, 0), false}, {seeker + Vec3(0, 0, -20), true},
  };
  for (const Case& c : cases) EXPECT_EQ(InRange(seeker, c.other, 5, 20), c.inRange) << c.other.x << ", " << c.other.z;
}

TEST(PropInspection, VisitsThePropsInRangeInOrderThenThePlayersOwnThenThePlayer) {
  PropInspection inspection;
  const Vec3 seeker(0, 0, 0);
  // The second prop is too far at 30, and the third is near but 4 higher than the seeker. The
  // last, at 9.9, is just within range, so three are kept in their given order.
  const std::vector<Vec3> props{{3, 0, 0}, {30, 0, 0}, {0, 4, 2}, {-2, 0.5f, 6}, {0, 0, 9.9f}};
  const Vec3 playersProp(6, 0, -6);
  const std::vector<Vec3> suspects = inspection.Suspects(seeker, props, playersProp);
  ASSERT_EQ(suspects.size(), 4u);
  EXPECT_EQ(suspects[0], props[0]);
  EXPECT_EQ(suspects[1], props[3]);
  EXPECT_EQ(suspects[2], props[4]);
  EXPECT_EQ(suspects.back(), playersProp) << "the player's own prop last";

  Vec3 at(1, 0.2f, 1);
  for (std::size_t visit = 0; visit < suspects.size(); ++visit) {
    const std::optional<Vec3> beside = inspection.StartNextVisit(at, suspects);
    ASSERT_TRUE(beside);
    // The suspect gives x and z and the seeker gives the height, so a prop on a table or shelf
    // still yields a point at the seeker's level.
    EXPECT_EQ(*beside, Vec3(suspects[visit].x, at.y, suspects[visit].z)) << "at the seeker's own height";
    EXPECT_FALSE(inspection.Arrive(*beside + Vec3(0.6f, 0, 0))) << "0.6 off";
    EXPECT_TRUE(inspection.Arrive(*beside + Vec3(0.3f, 0, -0.3f)));
    // The first arrival closes the visit and moves the index on. Without that, standing beside one
    // prop would use up the rest of the list.
    EXPECT_FALSE(inspection.Arrive(*beside)) << "counted once";
    EXPECT_EQ(inspection.CurrentShiftObjIndex, static_cast<int>(visit) + 1);
  }
  EXPECT_FALSE(inspection.StartNextVisit(at, suspects)) << "every suspect visited: the player is next";
  inspection.Restart();
  EXPECT_TRUE(inspection.StartNextVisit(at, suspects));
}

TEST(PropInspection, WithoutAPlayersPropTheListCanBeEmpty) {
  PropInspection inspection;
  const std::vector<Vec3> far{{40, 0, 0}};
  const auto suspects = inspection.Suspects(Vec3(0), far, std::nullopt);
  EXPECT_TRUE(suspects.empty());
  // With no suspects there is no point to walk to, and no visit may be left open, which the flag
  // below confirms.
  EXPECT_FALSE(inspection.StartNextVisit(Vec3(0), suspects));
  EXPECT_FALSE(inspection.IsGetShapeShifting);
}

// Seconds until `rings` is first true, stepping frames, at most `limit` seconds; -1 if never.
template <class Step>
double SecondsUntil(Step rings, double limit) {
  // The step runs once a frame and changes the state it captures, so a second call carries on from
  // the first.
  for (int frame = 1; frame <= static_cast<int>(limit * 60); ++frame)
    if (rings()) return frame / 60.0;
  return -1;
}

TEST(RingDownAlarms, StandingStillRingsAfterThirtySecondsAndSteeringResetsTheCount) {
  RingDownAlarms alarms;
  EXPECT_NEAR(SecondsUntil([&] { return alarms.RingsForStillness(kDt, false); }, 60), 30, 0.05);
  // Another full 30 seconds show that ringing sets the count back; a count left at its limit would
  // ring again on the next frame.
  EXPECT_NEAR(SecondsUntil([&] { return alarms.RingsForStillness(kDt, false); }, 60), 30, 0.05) << "and again";
  // Stops one second short of the alarm. If the steering frame below did not clear the count, the
  // last check would see a ring after 1 second instead of 30.
  for (int i = 0; i < 29 * 60; ++i) alarms.RingsForStillness(kDt, false);
  EXPECT_FALSE(alarms.RingsForStillness(kDt, true));
  EXPECT_EQ(alarms.NotMoveRingDownTimer, 0);
  EXPECT_NEAR(SecondsUntil([&] { return alarms.RingsForStillness(kDt, false); }, 60), 30, 0.05);
}

TEST(RingDownAlarms, ThePeriodicAlarmRingsEveryTwoMinutes) {
  RingDownAlarms alarms;
  EXPECT_NEAR(SecondsUntil([&] { return alarms.RingsPeriodically(kDt); }, 200), 120, 0.05);
  EXPECT_NEAR(SecondsUntil([&] { return alarms.RingsPeriodically(kDt); }, 200), 120, 0.05);
}

TEST(HintMarkerClock, AMarkerGoesFiveSecondsAfterTheFirstHintWhateverFollows) {
  HintMarkerClock clock;
  // Time that passes with no marker up must not be counted, or the ten seconds given here would
  // make the first hint vanish at once.
  EXPECT_FALSE(clock.Expired(10)) << "nothing showing";
  clock.Shown();
  for (int i = 0; i < 120; ++i) ASSERT_FALSE(clock.Expired(kDt));
  clock.Shown();  // a second hint 2 s in does not restart the count
  // Two of the five seconds are used up, so 3 remain; a count restarted by the second hint would
  // give 5.
  EXPECT_NEAR(SecondsUntil([&] { return clock.Expired(kDt); }, 10), 3, 0.05);
  EXPECT_FALSE(clock.IsNeedTip);
  EXPECT_EQ(clock.TipTimer, 0);
}

}  // namespace
}  // namespace burrow::opponent
