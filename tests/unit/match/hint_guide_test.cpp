#include "match/hint_guide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace burrow::match {
namespace {

// A 1280x720 screen whose top 110 pixels the countdown plate covers; the arrow keeps 50 in.
const HintGuide kGuide(Vec2(1280, 720), 110, 50);

TEST(HintGuideTest, OffScreenIsBehindOutsideOrUnderTheBand) {
  struct Case {
    Vec3 point;
    bool off;
  };
  for (const Case& c : {Case{{640, 300, 10}, false}, Case{{0, 0, 5}, false}, Case{{1280, 610, 5}, false},
                        Case{{640, 300, -10}, true}, Case{{640, 300, 0}, true}, Case{{-1, 300, 10}, true},
                        Case{{1281, 300, 10}, true}, Case{{640, -1, 10}, true}, Case{{640, 611, 10}, true},
                        Case{{640, 300, std::numeric_limits<float>::quiet_NaN()}, true}}) {
    EXPECT_EQ(kGuide.OffScreen(c.point), c.off) << c.point.x << "," << c.point.y << "," << c.point.z;
    EXPECT_TRUE(kGuide.NeedsEdgeArrow(c.point, true));
    EXPECT_EQ(kGuide.NeedsEdgeArrow(c.point, false), c.off);
  }
}

TEST(HintGuideTest, TheArrowSitsOnTheFreeAreasEdgeAndPointsAtTheMarker) {
  // The free area: x 50..1230, y 50..560, centre (640, 305).
  struct Case {
    Vec3 point;
    Vec2 position;
    float angle;
  };
  for (const Case& c : {Case{{5000, 305, 10}, {1230, 305}, 0},      // far right: right edge, pointing right
                        Case{{-5000, 305, 10}, {50, 305}, 180},     // far left
                        Case{{640, 5000, 10}, {640, 560}, 90},      // above, under the band
                        Case{{640, -5000, 10}, {640, 50}, -90},     // below
                        Case{{640, 5000, -10}, {640, 50}, -90},     // behind and above: mirrored, bottom
                        Case{{640, 305, -10}, {640, 50}, -90},      // straight behind: bottom, pointing down
                        Case{{640, 305, 10}, {1230, 305}, 180},     // hidden at the centre: from the side
                        Case{{300, 500, 10}, {50, 500}, 0},         // hidden left: from the left edge
                        Case{{1200, 200, 10}, {1100, 200}, 0},      // hidden by the right edge: kept clear
                        Case{{640, 600, 10}, {1230, 560}, 176.1215f},  // hidden by the band: from the side
                        Case{{640, 700, 10}, {640, 560}, 90}}) {    // under the band: outward
    const EdgeArrowPose pose = kGuide.EdgeArrow(c.point);
    EXPECT_NEAR(pose.position.x, c.position.x, 0.01f) << c.point.x << "," << c.point.y << "," << c.point.z;
    EXPECT_NEAR(pose.position.y, c.position.y, 0.01f) << c.point.x << "," << c.point.y << "," << c.point.z;
    EXPECT_NEAR(pose.angle, c.angle, 0.01f) << c.point.x << "," << c.point.y << "," << c.point.z;
  }
}

TEST(HintGuideTest, TheArrowTurnsSmoothlyAroundTheScreenAndStaysInside) {
  for (int degrees = -180; degrees < 180; degrees += 15) {
    const float a = glm::radians(static_cast<float>(degrees));
    const Vec3 far(640 + 1e5f * std::cos(a), 305 + 1e5f * std::sin(a), 10);
    const EdgeArrowPose pose = kGuide.EdgeArrow(far);
    EXPECT_NEAR(std::remainder(pose.angle - static_cast<float>(degrees), 360.f), 0, 0.05f) << degrees;
    EXPECT_GE(pose.position.x, 50 - 0.01f);
    EXPECT_LE(pose.position.x, 1230 + 0.01f);
    EXPECT_GE(pose.position.y, 50 - 0.01f);
    EXPECT_LE(pose.position.y, 560 + 0.01f);
  }
  // Buttons in the bottom-right corner: the arrow keeps above them, elsewhere it keeps its place.
  const HintGuide buttons(Vec2(1280, 720), 110, 50, {Vec2(1000, 40), Vec2(1200, 250)});
  const EdgeArrowPose lifted = buttons.EdgeArrow(Vec3(640 + 1e5f, 305 - 3e4f, 10));
  EXPECT_NEAR(lifted.position.x, 1230, 0.01f);
  EXPECT_NEAR(lifted.position.y, 300, 0.01f);
  EXPECT_NEAR(lifted.angle, glm::degrees(std::atan2(-0.3f, 1.f)), 0.01f);
  EXPECT_NEAR(buttons.EdgeArrow(Vec3(640, -5000, 10)).position.y, 50, 0.01f);
  // A screen smaller than the margins keeps the arrow on it, at its middle.
  const EdgeArrowPose tiny = HintGuide(Vec2(60, 40), 30, 50).EdgeArrow(Vec3(1000, 0, 5));
  EXPECT_TRUE(std::isfinite(tiny.position.x) && std::isfinite(tiny.position.y));
  EXPECT_NEAR(tiny.position.x, 30, 0.01f);
  const EdgeArrowPose nan = kGuide.EdgeArrow(Vec3(std::numeric_limits<float>::quiet_NaN(), 0, 5));
  EXPECT_TRUE(std::isfinite(nan.position.x) && std::isfinite(nan.angle));
}

TEST(HintGuideTest, TheMarkerIsClampedToAReadableSizeAndClearOfTheBand) {
  // 6% to 20% of 720 pixels: 43.2 to 144.
  EXPECT_FLOAT_EQ(kGuide.ReadableScale(400, 0.06f, 0.2f), 144.f / 400);
  EXPECT_FLOAT_EQ(kGuide.ReadableScale(20, 0.06f, 0.2f), 43.2f / 20);
  EXPECT_FLOAT_EQ(kGuide.ReadableScale(100, 0.06f, 0.2f), 1);
  EXPECT_FLOAT_EQ(kGuide.ReadableScale(0, 0.06f, 0.2f), 1);
  EXPECT_FLOAT_EQ(kGuide.ReadableScale(std::numeric_limits<float>::infinity(), 0.06f, 0.2f), 1);

  EXPECT_FLOAT_EQ(kGuide.DropBelowBand(700), 90);
  EXPECT_FLOAT_EQ(kGuide.DropBelowBand(610), 0);
  EXPECT_FLOAT_EQ(kGuide.DropBelowBand(200), 0);

  // 1 unit tall, 10 in front of a 60-degree camera on 720 pixels: 720 / (20 tan 30°).
  EXPECT_NEAR(PixelsTall(1, 10, 60, 720), 720 / (20 * std::tan(glm::radians(30.f))), 1e-3f);
  EXPECT_EQ(PixelsTall(1, 0, 60, 720), 0);
  EXPECT_EQ(PixelsTall(1, -3, 60, 720), 0);
}

}  // namespace
}  // namespace burrow::match
