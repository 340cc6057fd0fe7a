// The heart's rules without an engine: how opaque it gets with the opponent's distance, its
// two saw-tooth values and the beat, at several frame rates.
#include "player/heart_light_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace burrow::player {
namespace {

struct AlphaCase {
  Vec3 opponent;
  float alpha;
};

TEST(HeartAlphaTest, FallsWithDistanceOnTheSameFloorAndIsZeroOnAnother) {
  const Vec3 player{7, 4.75f, -3};
  const std::vector<AlphaCase> cases = {
      {player, 1},
      {player + Vec3(4, 0, 0), 0.6f},
      {player + Vec3(0, 0, -5), 0.5f},
      {player + Vec3(6, 0, 8), 0},               // 10 away
      {player + Vec3(12, 0, 0), 0},              // beyond range
      {player + Vec3(4, 2.5f, 0), 0},            // a floor up
      {player + Vec3(4, -2.5f, 0), 0},           // a floor down
      {player + Vec3(4, 2, 0), 1 - std::sqrt(20.0f) / 10},  // within 2 in height still counts, by straight-line distance
  };
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "opponent at " << c.opponent.x << ", " << c.opponent.y << ", " << c.opponent.z);
    EXPECT_NEAR(HeartAlpha(c.opponent, player, 2, 10), c.alpha, 1e-5f);
  }
}

TEST(SawToothTest, RisesAtItsSpeedShowsTheOvershootOnceAndRestarts) {
  float glow = 0;
  std::vector<float> shown;
  for (int frame = 0; frame < 60; ++frame) shown.push_back(SawToothStep(glow, 1, 0.35f, 1.0f / 60));
  const float step = 1.0f / 60;
  EXPECT_NEAR(shown[0], step, 1e-6f);
  // The top (0.35, give or take the last step) is shown once, then the wave starts again.
  std::size_t top = 1;
  while (top < shown.size() && shown[top] > shown[top - 1]) ++top;
  ASSERT_LT(top, shown.size());
  EXPECT_GE(shown[top - 1], 0.35f - 1e-4f);
  EXPECT_LT(shown[top - 1], 0.35f + step);
  EXPECT_NEAR(shown[top], step, 1e-6f);

  float rim = 0;
  EXPECT_FLOAT_EQ(SawToothStep(rim, 10, 10, 1.05f), 10.5f) << "a long frame overshoots by its own step";
  EXPECT_EQ(rim, 0);
}

TEST(BeatTest, ComesEveryFifthOfASecondOfGameTimeWhateverTheFrameRate) {
  for (const float fps : {24.0f, 30.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(testing::Message() << fps << " fps");
    const float dt = 1 / fps;
    float phase = 0, time = 0, last = 0;
    int beats = 0;
    for (int frame = 0; frame < static_cast<int>(10 * fps); ++frame) {
      time += dt;
      if (!BeatStep(phase, 5, dt)) continue;
      if (beats > 0) {
        EXPECT_GE(time - last, 0.2f - 1e-4f);
        EXPECT_LE(time - last, 0.2f + dt + 1e-4f);
      }
      last = time;
      ++beats;
    }
    // The frame that reaches the beat restarts the phase from 0, so a beat can lose up to a frame.
    EXPECT_GE(beats, static_cast<int>(10 / (0.2f + dt)));
    EXPECT_LE(beats, 50);
  }
}

TEST(BeatTest, RestsWhileTheClockStands) {
  float phase = 0.9f;
  for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(BeatStep(phase, 5, 0));
  EXPECT_FLOAT_EQ(phase, 0.9f);
}

}  // namespace
}  // namespace burrow::player
