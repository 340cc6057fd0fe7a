#include "platform/render/shadow_frame.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace burrow::testing {
namespace {

Vec3 Lookup(const ShadowFrame& frame, const Vec3& world) { return Vec3(frame.lookup * Vec4(world, 1)); }

const Vec3 kSun = glm::normalize(Vec3(0.3f, -0.8f, -0.5f));

TEST(ShadowFrameTest, TheMapMovesOnlyInWholeTexelsSoEdgesStayPut) {
  const ShadowFrame a = PlaceShadowFrame(kSun, {3, 0, 4}, 12, 40, 1024);
  EXPECT_FLOAT_EQ(a.texelWorld, 24.0f / 1024);
  // The focus itself lies inside the map, within a texel of its centre.
  const Vec3 centre = Lookup(a, {3, 0, 4});
  EXPECT_NEAR(centre.x, 0.5f, 1.0f / 1024);
  EXPECT_NEAR(centre.y, 0.5f, 1.0f / 1024);
  // Camera moves of a fraction of a texel: a fixed world point keeps its texel position exactly
  // or moves by a whole texel, never by a fraction (which is what makes edges shimmer).
  const Vec3 probe{5.3f, 0.7f, 1.9f};
  const Vec3 before = Lookup(a, probe);
  for (float step : {0.001f, 0.004f, 0.013f, 0.05f, 0.31f}) {
    const ShadowFrame b = PlaceShadowFrame(kSun, Vec3(3 + step, 0, 4 - step), 12, 40, 1024);
    const Vec3 after = Lookup(b, probe);
    for (int axis = 0; axis < 2; ++axis) {
      const float texels = (after[axis] - before[axis]) * 1024;
      EXPECT_NEAR(texels, std::round(texels), 2e-3f) << "step " << step << " axis " << axis;
    }
  }
}

TEST(ShadowFrameTest, NearerTheSunIsShallowerAndTheBoxHoldsItsReach) {
  const ShadowFrame frame = PlaceShadowFrame(kSun, {0, 0, 0}, 10, 40, 512);
  const Vec3 ground = Lookup(frame, {0, 0, 0});
  const Vec3 above = Lookup(frame, -kSun * 3.0f);  // three metres toward the sun
  EXPECT_LT(above.z, ground.z);
  EXPECT_NEAR(ground.z - above.z, 3.0f / 80, 1e-5f);
  // Across the light, radius metres either way reach the map's edges.
  const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), kSun));
  EXPECT_NEAR(Lookup(frame, right * 10.0f).x - ground.x, 0.5f, 1e-4f);
  // Straight down still has a frame (no up vector along the light).
  const ShadowFrame noon = PlaceShadowFrame({0, -1, 0}, {0, 0, 0}, 10, 40, 512);
  EXPECT_TRUE(std::isfinite(noon.lookup[0][0]) && std::isfinite(noon.lookup[3][2]));
}

// A map takes the casters of the camera's zone: outdoors, or one storey of the shelter.
TEST(ShadowFrameTest, CastersBelongToTheStoreyTheyStandOnOrToOutdoors) {
  const Bounds house{{-4, -0.5f, -13}, {14, 13, 1}};
  const Bounds unit{Vec3(-0.5f), Vec3(0.5f)};
  const auto at = [](Vec3 p, Vec3 size) { return glm::translate(Mat4(1), p) * glm::scale(Mat4(1), size); };
  const struct {
    Vec3 position, size;
    int zone;
  } cases[] = {
      {{3.5f, 0.27f, -3}, {3, 0.5f, 0.9f}, 0},   // a sofa on the ground floor
      {{13.4f, 1.02f, -11.5f}, {0.9f, 2, 0.8f}, 0},  // a tall fridge: still the floor it stands on
      {{7, 5.05f, -4}, {3.4f, 0.6f, 1}, 1},      // upstairs
      {{13.4f, 10.4f, -3.5f}, {0.8f, 2.2f, 1.8f}, 2},  // the top floor's wardrobe
      {{-9, 3, 9}, {1, 6, 1}, -1},               // a tree on the lawn
  };
  for (const auto& c : cases) EXPECT_EQ(ShadowZone(unit, at(c.position, c.size), house), c.zone) << c.position.y;
  // No shelter at all: everything is outdoors.
  EXPECT_EQ(ShadowZone(Vec3(0), Bounds{Vec3(1e9f), Vec3(-1e9f)}), -1);
}

}  // namespace
}  // namespace burrow::testing
