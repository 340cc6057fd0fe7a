/*
 * Checks the camera framing that keeps two characters in view. A parameterised test asks for a
 * pose for pairs at different distances, heights and screen shapes, then puts that pose back
 * through the same object's visibility check. That check has its own test on fixed points, and the
 * strip test projects points separately through ScreenX. The helpers that pull a camera in, blend
 * two poses and measure room in a box run on hand-made values.
 */
#include "player/two_shot_framing.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

namespace burrow::player {
namespace {

struct PairCase {
  const char* what;
  Vec3 a, b;      // the characters' feet
  Vec3 from;      // the camera before the turn
  float aspect;
};

class TwoShot : public ::testing::TestWithParam<PairCase> {};

TEST_P(TwoShot, ShowsBothWholeFromTheCamerasSide) {
  const PairCase& c = GetParam();
  const TwoShotFraming framing(60, c.aspect);
  const CameraPose pose = framing.Frame(c.a, c.b, c.from);
  for (const Vec3& feet : {c.a, c.b}) {
    EXPECT_TRUE(framing.Shows(pose, feet + Vec3(0, 0.1f, 0), 0.05f)) << "feet";
    EXPECT_TRUE(framing.Shows(pose, feet + Vec3(0, 1.2f, 0), 0.05f)) << "head";
  }
  // Square to the pair, on the side the camera was: the shortest turn.
  const Vec3 mid = (c.a + c.b) * 0.5f;
  // Height is dropped: these Vec2 values hold world x and z.
  const Vec2 side(pose.eye.x - mid.x, pose.eye.z - mid.z);
  const Vec2 line(c.b.x - c.a.x, c.b.z - c.a.z);
  // Coincident characters have no line between them: the last case gives length 0, and normalising
  // it would divide by zero. The other pairs are at least 1.2 apart and get the right-angle check.
  if (glm::length(line) > 0.6f) {
    EXPECT_NEAR(glm::dot(glm::normalize(side), glm::normalize(line)), 0, 1e-3f);
  }
  // (A camera right behind one of them, on the line, may go either way.)
  EXPECT_GE(glm::dot(side, Vec2(c.from.x - mid.x, c.from.z - mid.z)), -1e-4f);
  // Looking down on them, from no nearer than arm's length.
  EXPECT_GT(pose.eye.y, pose.target.y);
  EXPECT_GE(glm::distance(pose.eye, pose.target), 2.8f - 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TwoShot,
    ::testing::Values(PairCase{"catch reach", {0, 0, 0}, {0, 0, 1.2f}, {0, 2, -3}, 16.0f / 9},
                      PairCase{"camera on the other side", {0, 0, 0}, {0, 0, 1.2f}, {5, 2, 0.6f}, 16.0f / 9},
                      PairCase{"a seeker's touch, two metres", {3, 0, 4}, {4.4f, 0, 5.4f}, {1, 2, 2}, 16.0f / 9},
                      PairCase{"the stair, a step apart", {0, 3, 0}, {1.5f, 3.4f, 0}, {0, 5, 3}, 16.0f / 9},
                      PairCase{"phone held wide", {0, 0, 0}, {1.8f, 0, 0}, {0, 2, -4}, 844.0f / 390},
                      PairCase{"portrait", {0, 0, 0}, {1.8f, 0, 0}, {0, 2, -4}, 390.0f / 844},
                      PairCase{"on top of each other", {2, 0, 2}, {2, 0, 2}, {2, 2, -1}, 16.0f / 9}),
    [](const ::testing::TestParamInfo<PairCase>& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "phone held wide"
      // becomes phone_held_wide.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// Where `point` lands across the view, -1 at the left edge, 1 at the right (x right, z forward).
float ScreenX(const CameraPose& pose, const Vec3& point, float verticalFov, float aspect) {
  const Vec3 forward = glm::normalize(pose.target - pose.eye);
  const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
  const Vec3 d = point - pose.eye;
  // Sideways offset over depth, scaled by half the view's width at depth 1. At 60 degrees and 16:9
  // that is 0.577 * 1.778 = 1.026, so a point 1.026 right and 1 ahead lands on 1.
  return glm::dot(d, right) / glm::dot(d, forward) / (std::tan(glm::radians(verticalFov) * 0.5f) * aspect);
}

TEST(TwoShotFraming, AStripKeepsThePairToOneSideOfTheView) {
  const float aspect = 16.0f / 9;
  TwoShotFraming framing(60, aspect);
  // -0.72 + 0.27 is the -0.45 limit below, and -0.72 - 0.27 = -0.99 stays just inside the left
  // edge at -1.
  framing.InStrip(-0.72f, 0.27f);
  const Vec3 a{0, 0, 0}, b{0, 0, 1.2f};
  const CameraPose pose = framing.Frame(a, b, {0, 2, -3});
  for (const Vec3& feet : {a, b})
    for (const Vec3& point : {feet + Vec3(0, 0.1f, 0), feet + Vec3(0, 1.2f, 0)}) {
      const float x = ScreenX(pose, point, 60, aspect);
      EXPECT_LT(x, -0.45f) << "clear of the middle";
      EXPECT_GT(x, -1.0f) << "still in view";
    }
}

TEST(TwoShotFraming, WithinComesInFrontOfAWallAndBlendEases) {
  const CameraPose far{{0, 2, -6}, {1, 1, 0}, {0, 1, 0}};
  // The eye starts a little over 6 from the centre, so a reach of 2 pulls it in along the same
  // ray, while 100 leaves it alone. The target has to shift with the eye, or the view would turn.
  const CameraPose in = TwoShotFraming::Within(far, 2);
  EXPECT_NEAR(glm::distance(in.eye, in.centre), 2, 1e-4f);
  EXPECT_EQ(in.centre, far.centre);
  EXPECT_NEAR(glm::dot(glm::normalize(in.eye - in.centre), glm::normalize(far.eye - far.centre)), 1, 1e-5f);
  EXPECT_NEAR(glm::distance(in.target - in.eye, far.target - far.eye), 0, 1e-4f) << "looks the same way";
  EXPECT_EQ(TwoShotFraming::Within(far, 100).eye, far.eye) << "no wall within reach";

  const CameraPose near{{3, 1, 0}, {0, 1, 1}, {0, 1, 1}};
  EXPECT_EQ(TwoShotFraming::Blend(far, near, 0).eye, far.eye);
  EXPECT_EQ(TwoShotFraming::Blend(far, near, 1).eye, near.eye);
  EXPECT_EQ(TwoShotFraming::Blend(far, near, 7).target, near.target) << "held at the end";
  // A straight blend from x = 0 to x = 3 would be at 0.3 after a tenth; easing must lag behind
  // that.
  EXPECT_LT(TwoShotFraming::Blend(far, near, 0.1f).eye.x, 0.1f * 3) << "eases out of the start";
}

TEST(TwoShotFraming, ShowsNothingBehindOrBesideTheView) {
  const TwoShotFraming framing(60, 16.0f / 9);
  const CameraPose pose{{0, 1, 0}, {0, 1, 5}, {0, 1, 5}};
  EXPECT_TRUE(framing.Shows(pose, {0, 1, 3}));
  EXPECT_FALSE(framing.Shows(pose, {0, 1, -3})) << "behind";
  // At depth 3 the view reaches about 3.08 sideways and 1.73 up, so the offsets of 6 here and 3
  // below fall outside.
  EXPECT_FALSE(framing.Shows(pose, {6, 1, 3})) << "off to the right";
  EXPECT_FALSE(framing.Shows(pose, {0, 4, 3})) << "above";
}

}  // namespace
}  // namespace burrow::player

namespace burrow::player {
namespace {

TEST(TwoShotFramingTest, RoomInBoxIsHowFarTheEyeMayGoBeforeLeavingTheHouse) {
  const Vec3 min{-4, 0, -13}, max{14, 13, 1};
  struct Case {
    const char* what;
    Vec3 from, direction;
    float expected;
  };
  // The nearest wall in the direction of travel decides. Going up and back from (5, 1, -6), the
  // back wall is 7 away in z and the ceiling 12 in y; each is divided by 0.707, so the back wall
  // wins at about 9.9. An eye already outside gets 0 even when it heads for the box.
  const Case cases[] = {
      {"towards the front wall", {5, 1, -6}, {0, 0, 1}, 7},
      {"towards the west wall", {5, 1, -6}, {-1, 0, 0}, 9},
      {"up and back: the back wall first", {5, 1, -6}, glm::normalize(Vec3(0, 1, -1)), 7 * std::sqrt(2.0f)},
      {"outside: none", {5, 1, 5}, {0, 0, -1}, 0},
      {"no direction: none", {5, 1, -6}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(TwoShotFraming::RoomInBox(c.from, c.direction, min, max), c.expected, 1e-4f) << c.what;
}

}  // namespace
}  // namespace burrow::player
