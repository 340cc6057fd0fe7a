#include "match/trigger_box.h"

#include <gtest/gtest.h>

namespace burrow::match {
namespace {

// The catch reach: 1.5 ahead, 1.5 wide, 0.5 up, 0.5 down.
constexpr TriggerBox kCatch{1.5f, 1.5f, 0.5f, 0.5f};

struct BoxCase {
  const char* what;
  Vec3 offset;  // from the user, in the user's own axes (x right, y up, z forward)
  bool inside;
  bool onEdge = false;  // exact only where no rotation rounds the offset
};

class TriggerBoxEdges : public ::testing::TestWithParam<BoxCase> {};

TEST_P(TriggerBoxEdges, AtTheUsersFrontInEveryPose) {
  const BoxCase& c = GetParam();
  // The same offset seen from an unturned user and from a turned, tilted, displaced one.
  const Vec3 origins[] = {{0, 0, 0}, {7, 4.75f, -3}};
  const Quat poses[] = {Quat(1, 0, 0, 0), EulerToQuat({0, 90, 0}), EulerToQuat({10, 215, 0})};
  for (const Vec3& origin : origins)
    for (const Quat& pose : poses) {
      if (c.onEdge && pose != poses[0]) continue;
      const Vec3 point = origin + pose * c.offset;
      EXPECT_EQ(IsInTriggerBox(origin, pose, point, kCatch), c.inside) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Catch, TriggerBoxEdges, ::testing::Values(
    BoxCase{"at the user", {0, 0, 0}, false, true},
    BoxCase{"just ahead", {0, 0, 0.01f}, true},
    BoxCase{"middle", {0.3f, 0.2f, 1.0f}, true},
    BoxCase{"behind, close", {0, 0, -0.01f}, false},
    BoxCase{"behind, far", {0, 0, -1.0f}, false},
    BoxCase{"far face", {0, 0, 1.5f}, false, true},
    BoxCase{"right side", {0.75f, 0, 1}, false, true},
    BoxCase{"left side", {-0.75f, 0, 1}, false, true},
    BoxCase{"inside the right side", {0.74f, 0, 1}, true},
    BoxCase{"inside the left side", {-0.74f, 0, 1}, true},
    BoxCase{"bottom face", {0, -0.5f, 1}, true, true},
    BoxCase{"below", {0, -0.51f, 1}, false},
    BoxCase{"top face", {0, 0.5f, 1}, false, true},
    BoxCase{"under the top", {0, 0.49f, 1}, true}));

TEST(TriggerBoxTest, PropOfferReachesTwoAheadAndOneDown) {
  const TriggerBox prop{2, 2, 2, 1};
  EXPECT_TRUE(IsInTriggerBox({0, 0, 0}, Quat(1, 0, 0, 0), {0.9f, -1, 1.9f}, prop));
  EXPECT_FALSE(IsInTriggerBox({0, 0, 0}, Quat(1, 0, 0, 0), {0, 0, 2}, prop));
  // Turned to face +x: a point ahead on z is now to the side.
  EXPECT_FALSE(IsInTriggerBox({0, 0, 0}, EulerToQuat({0, 90, 0}), {0, 0, 1.5f}, prop));
  EXPECT_TRUE(IsInTriggerBox({0, 0, 0}, EulerToQuat({0, 90, 0}), {1, 0, 0}, prop));
}

}  // namespace
}  // namespace burrow::match
