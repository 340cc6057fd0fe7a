// Frame-time and memory figures printed by --stats.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace burrow::app {

// A summary of every frame's CPU time in fixed memory, however long the run: a sum for the
// mean and a histogram of 1% wide buckets for the percentile.
class FrameStats {
 public:
  void Record(double cpuSeconds);
  std::uint64_t frames() const { return frames_; }
  double MeanSeconds() const;
  // Within 1% (or a microsecond) of the exact order statistic, never beyond the slowest frame.
  double PercentileSeconds(double fraction) const;
  // "stats: frames N, frame CPU mean X ms, p99 Y ms, peak memory Z MiB"; `frames` names
  // which frames were counted.
  std::string Summary(std::string_view frames = "frames") const;

 private:
  // 1 µs to about 20 minutes at 1% steps; shorter and longer frames share the end buckets.
  static constexpr std::size_t kBuckets = 2100;

  std::array<std::uint64_t, kBuckets> buckets_{};
  std::uint64_t frames_ = 0;
  double total_ = 0;
  double slowest_ = 0;
};

// Peak resident memory of this process in bytes.
long PeakMemoryBytes();

}  // namespace burrow::app
