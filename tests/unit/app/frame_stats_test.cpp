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
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation this test binary makes.
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace burrow::app {
namespace {

TEST(FrameStats, AnHourOfFramesAllocatesNothing) {
  auto stats = std::make_unique<FrameStats>();
  const long before = g_allocations;
  for (int frame = 0; frame < 60 * 60 * 60; ++frame) stats->Record(0.004 + (frame % 7) * 1e-4);
  EXPECT_EQ(g_allocations - before, 0);
  EXPECT_EQ(stats->frames(), 216000u);
}

TEST(FrameStats, MeanIsExactAndThePercentileWithinOnePercent) {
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
    const double exact = all[static_cast<std::size_t>(fraction * all.size())];
    EXPECT_NEAR(stats.PercentileSeconds(fraction), exact, exact * 0.01) << fraction;
  }
  EXPECT_LE(stats.PercentileSeconds(1.0), all.back());

  FrameStats empty;
  EXPECT_EQ(empty.PercentileSeconds(0.99), 0);
  EXPECT_EQ(empty.MeanSeconds(), 0);
}

}  // namespace
}  // namespace burrow::app
