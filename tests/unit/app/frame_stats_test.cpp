// The --stats record: exact enough, and of fixed size however long the game runs.
#include "app/frame_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {
// Atomic because the replaced operator new serves every thread of the binary.
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation this test binary makes.
void* operator new(std::size_t size) {
  // Zero bytes are requested as one, since malloc(0) may return null and would look like running
  // out of memory.
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Both forms must release with free, matching the malloc above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace burrow::app {
namespace {

TEST(FrameStats, AnHourOfFramesAllocatesNothing) {
  // Created before the count is taken, so the storage of the object itself is not charged to
  // recording.
  auto stats = std::make_unique<FrameStats>();
  const long before = g_allocations;
  // 216000 frames are one hour at 60 per second, with times cycling from 4.0 to 4.6 ms.
  for (int frame = 0; frame < 60 * 60 * 60; ++frame) stats->Record(0.004 + (frame % 7) * 1e-4);
  EXPECT_EQ(g_allocations - before, 0);
  EXPECT_EQ(stats->frames(), 216000u);
}

TEST(FrameStats, MeanIsExactAndThePercentileWithinOnePercent) {
  // The fixed seed repeats the same samples on every run; their spread around a median of 8 ms
  // gives the percentiles a long tail to find.
  std::mt19937 random(7);
  std::lognormal_distribution<double> frameTime(std::log(0.008), 0.6);
  FrameStats stats;
  std::vector<double> all;
  for (int i = 0; i < 20000; ++i) {
    const double t = frameTime(random);
    all.push_back(t);
    stats.Record(t);
  }
  double sum = 0;
  for (double t : all) sum += t;
  EXPECT_NEAR(stats.MeanSeconds(), sum / all.size(), 1e-12);
  std::sort(all.begin(), all.end());
  for (double fraction : {0.5, 0.99, 0.999}) {
    // With 20000 sorted samples, 0.99 picks index 19800 and 0.999 picks 19980.
    const double exact = all[static_cast<std::size_t>(fraction * all.size())];
    EXPECT_NEAR(stats.PercentileSeconds(fraction), exact, exact * 0.01) << fraction;
  }
  // The top percentile may not be rounded up past the longest frame recorded.
  EXPECT_LE(stats.PercentileSeconds(1.0), all.back());

  FrameStats empty;
  EXPECT_EQ(empty.PercentileSeconds(0.99), 0);
  EXPECT_EQ(empty.MeanSeconds(), 0);
  EXPECT_EQ(empty.worstFrame(), 0u);
}

TEST(FrameStats, NamesTheWorstFrame) {
  FrameStats stats;
  for (double t : {0.004, 0.160, 0.005, 0.160, 0.003}) stats.Record(t);
  EXPECT_DOUBLE_EQ(stats.WorstSeconds(), 0.160);
  // Frames count from 1, and frame 4 ties with frame 2 without replacing it.
  EXPECT_EQ(stats.worstFrame(), 2u);  // the first of equals
  EXPECT_NE(stats.Summary().find("worst 160.000 ms (frame 2)"), std::string::npos) << stats.Summary();
}

TEST(SceneFrameStats, OneLinePerStretchOfAScene) {
  SceneFrameStats scenes;
  EXPECT_FALSE(scenes.Finish());
  EXPECT_FALSE(scenes.Record("StartScene", 1, 0.050));
  EXPECT_FALSE(scenes.Record("StartScene", 2, 0.004));
  EXPECT_FALSE(scenes.Record("StartScene", 3, 0.006));
  // A change of scene returns the line for the stretch just ended. Its mean leaves out the first
  // frame, (4 + 6) / 2 = 5 ms, while the worst includes it.
  const auto start = scenes.Record("SelectScene", 4, 0.020);
  ASSERT_TRUE(start);
  EXPECT_EQ(*start, "stats: scene StartScene frames 1-3, first 50.000 ms, worst 50.000 ms (frame 1), then mean 5.0000 ms");
  EXPECT_FALSE(scenes.Record("SelectScene", 5, 0.030));
  EXPECT_FALSE(scenes.Record("SelectScene", 6, 0.010));
  // Finish reports the stretch without closing it, which is why the next change of scene gives the
  // same line again.
  EXPECT_EQ(scenes.Finish(), "stats: scene SelectScene frames 4-6, first 20.000 ms, worst 30.000 ms (frame 5), then mean 20.0000 ms");
  // The same scene loaded again is a new stretch only when another came between.
  EXPECT_EQ(scenes.Record("StartScene", 7, 0.001), "stats: scene SelectScene frames 4-6, first 20.000 ms, worst 30.000 ms (frame 5), then mean 20.0000 ms");
  // A stretch of one frame has no frames after its first to average.
  EXPECT_EQ(scenes.Record("SelectScene", 8, 0.002), "stats: scene StartScene frames 7-7, first 1.000 ms, worst 1.000 ms (frame 7)");
}

}  // namespace
}  // namespace burrow::app
