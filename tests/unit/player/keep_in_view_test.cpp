/*
 * Turns a view direction with KeepInView under an 18 degree limit and measures by angles, not
 * components, how far it turned and where the target ends up.
 */
#include "player/keep_in_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace burrow::player {
namespace {

float DegreesBetween(const Vec3& a, const Vec3& b) {
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN, hence
  // the clamp.
  return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST(KeepInViewTest, TurnsJustEnoughToBringThePointNearTheMiddle) {
  struct Case {
    const char* what;
    Vec3 forward, toTarget;
    float turnDegrees;  // how far the view turns
  };
  const Vec3 ahead{0, -0.3f, 1};
  const Case cases[] = {
      {"already near the middle: no turn", ahead, {0, -0.5f, 1}, 0},
      {"straight ahead: no turn", ahead, ahead, 0},
      {"pushed in close above the rabbit: it looks down", ahead, {0, -2, 0.5f}, DegreesBetween(ahead, {0, -2, 0.5f}) - 18},
      {"off to the side: it turns that way", {0, 0, 1}, {1, 0, 0.2f}, DegreesBetween({0, 0, 1}, {1, 0, 0.2f}) - 18},
      {"no direction: no turn", ahead, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const Quat turn = KeepInView(c.forward, c.toTarget, 18);
    const Vec3 turned = turn * c.forward;
    EXPECT_NEAR(DegreesBetween(c.forward, turned), c.turnDegrees, 0.05f) << c.what;
    // Cases without a turn skip this check: a target already inside the limit is not at its edge,
    // and a zero vector has no angle.
    if (c.turnDegrees > 0) {
      EXPECT_NEAR(DegreesBetween(turned, c.toTarget), 18, 0.05f) << c.what << ": left at the edge";
    }
  }
}

}  // namespace
}  // namespace burrow::player
