/*
 * Runs a table of current sides and seeker offsets through HeartSide::Choose and compares each
 * result with the side the heart takes next, where 1 is right and -1 is left.
 */
#include "player/heart_side.h"

#include <gtest/gtest.h>

namespace burrow::player {
namespace {

TEST(HeartSideTest, StandsAwayFromTheSeekerAndSwitchesOnlyOnceItHasCrossed) {
  struct Case {
    const char* what;
    float side;
    // How far the seeker is to the right, negative to the left; nullopt stands for no seeker, and
    // then the side passed in comes back unchanged.
    std::optional<float> seekerAcross;
    float expected;
  };
  const Case cases[] = {
      {"no seeker: it stays", 1, std::nullopt, 1},
      {"no seeker, left: it stays", -1, std::nullopt, -1},
      {"seeker well right: the heart goes left", 1, 2.0f, -1},
      {"seeker well left: the heart goes right", -1, -2.0f, 1},
      {"seeker straight ahead: it stays right", 1, 0.0f, 1},
      {"seeker straight ahead: it stays left", -1, 0.0f, -1},
      {"seeker a little right, heart left: it stays", -1, 0.5f, -1},
      {"seeker a little right, heart right: it stays (no flicker)", 1, 0.5f, 1},
      {"seeker just past the switch", 1, HeartSide::kSwitchAt + 0.01f, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(HeartSide::Choose(c.side, c.seekerAcross), c.expected) << c.what;
}

}  // namespace
}  // namespace burrow::player
