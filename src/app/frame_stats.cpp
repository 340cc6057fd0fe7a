/*
 * Condenses frame times into the lines printed for --stats. FrameStats sorts the whole run's times
 * into logarithmic buckets, from which a percentile is read without keeping the frames, while
 * SceneFrameStats keeps running figures for one stretch at a time and hands out its line when the
 * scene changes. Both count a negative or non-finite time as zero, so one bad reading cannot spoil
 * the sums.
 */
#include "app/frame_stats.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>

namespace burrow::app {
namespace {

constexpr double kMicrosecond = 1e-6;
const double kLogStep = std::log(1.01);

// Each bucket reaches 1% further than the one before: 2 µs gives ln 2 / ln 1.01, about 69.7, so
// bucket 69. The negated test also sends NaN to bucket 0, and the upper bound is checked before
// the cast because an oversized double has no valid integer conversion.
std::size_t BucketOf(double seconds, std::size_t buckets) {
  if (!(seconds > kMicrosecond)) return 0;
  const double index = std::log(seconds / kMicrosecond) / kLogStep;
  return index >= static_cast<double>(buckets - 1) ? buckets - 1 : static_cast<std::size_t>(index);
}

// The geometric middle of a bucket.
double MiddleOf(std::size_t bucket) { return kMicrosecond * std::exp((static_cast<double>(bucket) + 0.5) * kLogStep); }

}  // namespace

long PeakMemoryBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;  // kilobytes on Linux
}

void FrameStats::Record(double cpuSeconds) {
  if (!std::isfinite(cpuSeconds) || cpuSeconds < 0) cpuSeconds = 0;
  ++buckets_[BucketOf(cpuSeconds, kBuckets)];
  ++frames_;
  total_ += cpuSeconds;
  // The first frame is taken even at zero seconds, so a recorded run has a slowest frame; on a tie
  // the earlier frame stays.
  if (frames_ == 1 || cpuSeconds > slowest_) {
    slowest_ = cpuSeconds;
    slowestFrame_ = frames_;
  }
}

double FrameStats::MeanSeconds() const { return frames_ == 0 ? 0 : total_ / static_cast<double>(frames_); }

double FrameStats::PercentileSeconds(double fraction) const {
  // For 150 frames at 0.99 the rank is 148, and the scan stops at the bucket where the running
  // count first passes 148. The minimum keeps a fraction of 1 on the last frame.
  if (frames_ == 0) return 0;
  // The same rank as indexing the sorted frames at floor(fraction * n).
  const auto rank = std::min(frames_ - 1, static_cast<std::uint64_t>(fraction * static_cast<double>(frames_)));
  std::uint64_t seen = 0;
  for (std::size_t b = 0; b < kBuckets; ++b) {
    seen += buckets_[b];
    // A bucket's middle can lie above the times in it, hence the cap at the slowest frame.
    if (seen > rank) return std::min(b == 0 ? 0.0 : MiddleOf(b), slowest_);
  }
  return slowest_;
}

std::string FrameStats::Summary(std::string_view frames) const {
  return fmt::format(
      "stats: {} {}, frame CPU mean {:.3f} ms, p99 {:.3f} ms, worst {:.3f} ms (frame {}), peak memory {:.1f} MiB",
      frames, frames_, MeanSeconds() * 1e3, PercentileSeconds(0.99) * 1e3, slowest_ * 1e3, slowestFrame_,
      static_cast<double>(PeakMemoryBytes()) / (1024.0 * 1024.0));
}

std::optional<std::string> SceneFrameStats::Record(std::string_view scene, std::uint64_t frame, double cpuSeconds) {
  if (!std::isfinite(cpuSeconds) || cpuSeconds < 0) cpuSeconds = 0;
  std::optional<std::string> ended;
  if (firstFrame_ == 0 || scene != scene_) {
    // The old stretch's line has to be made before its fields are overwritten below. On the very
    // first frame Finish returns nothing, so no line comes out.
    ended = Finish();
    scene_.assign(scene);
    firstFrame_ = frame;
    first_ = worst_ = cpuSeconds;
    worstFrame_ = frame;
    restTotal_ = 0;
    restFrames_ = 0;
  } else {
    restTotal_ += cpuSeconds;
    ++restFrames_;
    if (cpuSeconds > worst_) {
      worst_ = cpuSeconds;
      worstFrame_ = frame;
    }
  }
  lastFrame_ = frame;
  return ended;
}

std::optional<std::string> SceneFrameStats::Finish() const {
  if (firstFrame_ == 0) return std::nullopt;
  std::string line = fmt::format("stats: scene {} frames {}-{}, first {:.3f} ms, worst {:.3f} ms (frame {})",
                                 scene_.empty() ? "(none)" : scene_, firstFrame_, lastFrame_, first_ * 1e3,
                                 worst_ * 1e3, worstFrame_);
  // A stretch of a single frame has no later frames to average, so its line ends without a mean.
  if (restFrames_ > 0)
    line += fmt::format(", then mean {:.4f} ms", restTotal_ / static_cast<double>(restFrames_) * 1e3);
  return line;
}

}  // namespace burrow::app
