/*
 * Checks how strongly a point between the eye and a target fades, from 0 (untouched) up to the
 * fade's strength. Each test builds a fade around one fixed target, places points by their
 * fraction of the way along the line of sight, and compares the amounts returned. Together they
 * pin down the cone's shape, its floor, its strength and its stop short of the target.
 */
#include "platform/render/view_fade.h"

#include <gtest/gtest.h>

namespace burrow {
namespace {

// The eye 6 m behind and 2 m above a rabbit whose middle is at the origin's height 0.5.
const Vec3 kEye{0, 2.5f, -6};
const Vec3 kTarget{0, 0.5f, 0};

ViewFade Fade(float strength = 1) {
  ViewFade fade;
  fade.target = kTarget;
  fade.strength = strength;
  return fade;
}

// t is 0 at the eye and 1 at the target: Along(0.5f) is (0, 1.5, -3).
Vec3 Along(float t, Vec3 aside = Vec3(0)) { return kEye + (kTarget - kEye) * t + aside; }

TEST(ViewFadeTest, FadesWhatStandsInTheConeAndNothingElse) {
  struct Case {
    const char* what;
    Vec3 point;
    // Inclusive bounds: an equal pair demands that exact amount, while the rim may land anywhere
    // from 0.05 to 0.95.
    float least, most;
  };
  const Case cases[] = {
      {"a wall halfway, on the line", Along(0.5f), 1, 1},
      {"a cupboard near the rabbit, beside the line", Along(0.8f, {0.4f, 0, 0}), 1, 1},
      {"the rim: partly", Along(0.5f, {0.33f, 0, 0}), 0.05f, 0.95f},
      {"outside the cone", Along(0.5f, {1.0f, 0, 0}), 0, 0},
      {"behind the eye", Along(-0.2f), 0, 0},
      {"the floor under the rabbit", Vec3(0, 0, 0), 0, 0},
      {"right in front of the rabbit", Along(0.97f), 0, 0},
      {"beyond the rabbit", Along(1.3f), 0, 0},
  };
  const ViewFade fade = Fade();
  for (const Case& c : cases) {
    const float amount = fade.Amount(kEye, c.point);
    EXPECT_GE(amount, c.least) << c.what;
    EXPECT_LE(amount, c.most) << c.what;
  }
}

TEST(ViewFadeTest, TheConeWidensTowardsTheTarget) {
  const ViewFade fade = Fade();
  const Vec3 aside{0.4f, 0, 0};
  EXPECT_EQ(fade.Amount(kEye, Along(0.1f, aside)), 0) << "narrow at the eye";
  EXPECT_EQ(fade.Amount(kEye, Along(0.8f, aside)), 1) << "wide at the rabbit";
}

TEST(ViewFadeTest, NothingBelowTheFloorFades) {
  ViewFade fade = Fade();
  // Halfway along, the height is 2.5 - 2 * 0.5 = 1.5, level with the floor; at 0.6 it is 1.3.
  fade.floor = 1.5f;
  EXPECT_EQ(fade.Amount(kEye, Along(0.5f)), 1) << "at the floor's height";
  EXPECT_EQ(fade.Amount(kEye, Along(0.6f)), 0) << "below it";
}

TEST(ViewFadeTest, StrengthScalesItAndZeroIsOff) {
  EXPECT_FALSE(Fade(0).active());
  EXPECT_EQ(Fade(0).Amount(kEye, Along(0.5f)), 0);
  EXPECT_FLOAT_EQ(Fade(0.4f).Amount(kEye, Along(0.5f)), 0.4f);
}

TEST(ViewFadeTest, ATargetCloserThanTheStopFadesNothing) {
  ViewFade fade = Fade();
  fade.target = kEye + Vec3(0, 0, 0.5f);
  EXPECT_EQ(fade.Amount(kEye, kEye + Vec3(0, 0, 0.25f)), 0);
}

}  // namespace
}  // namespace burrow
