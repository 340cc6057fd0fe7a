/*
 * Samples the moment poses as a function of move and time, before, during and after each move.
 * Times outside a move's duration are held at its ends: Hop and Flinch come back to rest, while
 * Lunge keeps its final reaching pose.
 */
#include "match/moment_motion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace burrow::match {
namespace {

bool AtRest(const MomentPose& p) {
  // Yaw is taken modulo 360, so the hop's finished turn of 360 degrees counts as rest, just like
  // 0. Scale rests at 1, not 0.
  return glm::length(p.offset) < 1e-4f && std::abs(std::fmod(p.yaw, 360.0f)) < 1e-3f && std::abs(p.pitch) < 1e-3f &&
         std::abs(p.scale - 1) < 1e-4f;
}

TEST(MomentMotion, HopAndFlinchStartAndEndAtRestTheLungeHoldsItsGrab) {
  for (MomentMove move : {MomentMove::Hop, MomentMove::Flinch, MomentMove::Lunge}) {
    SCOPED_TRACE(static_cast<int>(move));
    EXPECT_TRUE(AtRest(MomentPoseAt(move, 0)));
    EXPECT_TRUE(AtRest(MomentPoseAt(move, -1))) << "before the start";
    EXPECT_FALSE(AtRest(MomentPoseAt(move, MomentDuration(move) * 0.5f))) << "it moves in between";
  }
  EXPECT_TRUE(AtRest(MomentPoseAt(MomentMove::Hop, MomentDuration(MomentMove::Hop))));
  EXPECT_TRUE(AtRest(MomentPoseAt(MomentMove::Flinch, 10)));
  const MomentPose grab = MomentPoseAt(MomentMove::Lunge, 10);
  EXPECT_GT(grab.offset.z, 0.1f) << "reaches forward";
  EXPECT_GT(grab.pitch, 10) << "leans in";
  // Long after the end the offset equals the one at exactly the duration, so the grab neither
  // drifts on nor springs back.
  EXPECT_EQ(grab.offset, MomentPoseAt(MomentMove::Lunge, MomentDuration(MomentMove::Lunge)).offset);
}

TEST(MomentMotion, TheHopLeavesTheGroundAndTurnsOnceTheFlinchRecoils) {
  const float hop = MomentDuration(MomentMove::Hop);
  EXPECT_GT(MomentPoseAt(MomentMove::Hop, hop * 0.5f).offset.y, 0.3f);
  EXPECT_NEAR(MomentPoseAt(MomentMove::Hop, hop).yaw, 360, 1e-3f);
  for (float u : {0.1f, 0.5f, 0.9f}) EXPECT_GE(MomentPoseAt(MomentMove::Hop, hop * u).offset.y, 0) << "never underground";
  EXPECT_LT(MomentPoseAt(MomentMove::Flinch, MomentDuration(MomentMove::Flinch) * 0.5f).pitch, -5) << "leans back";
  EXPECT_FLOAT_EQ(MomentTurnAt(0), 0);
  // Past its end the turn reads 1 and does not go on growing with time.
  EXPECT_FLOAT_EQ(MomentTurnAt(5), 1);
}

}  // namespace
}  // namespace burrow::match
