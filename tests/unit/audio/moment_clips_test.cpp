#include "tools/audio/clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace burrow {
namespace {

// The catch's puff: short, heard beside the jingle that follows, and written where the game
// looks for it.
TEST(MomentClips, ThePuffIsShortAudibleAndInTheContent) {
  const auto clips = audiogen::SynthesiseMomentClips();
  ASSERT_EQ(clips.size(), 1u);
  const auto& puff = clips.front();
  EXPECT_EQ(puff.name, "CatchPuff");
  EXPECT_GE(puff.sound.Seconds(), 0.3);
  EXPECT_LE(puff.sound.Seconds(), 2.0);
  float peak = 0;
  for (float s : puff.sound.samples) {
    ASSERT_TRUE(std::isfinite(s));
    peak = std::max(peak, std::fabs(s));
  }
  EXPECT_LE(peak, 1.0f);
  EXPECT_GT(peak, 0.5f);
  const float last = puff.sound.samples.back();
  EXPECT_LT(std::fabs(last), 0.01f) << "ends without a click";
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(BURROW_CONTENT_DIR) / "Audios" / "CatchPuff.wav"));
}

}  // namespace
}  // namespace burrow
