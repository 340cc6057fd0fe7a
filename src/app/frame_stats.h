// Frame-time and memory figures printed by --stats.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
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
  double WorstSeconds() const { return slowest_; }
  // The slowest frame's number, counting the recorded frames from 1 (0 before any).
  std::uint64_t worstFrame() const { return slowestFrame_; }
  // Within 1% (or a microsecond) of the exact order statistic, never beyond the slowest frame.
  double PercentileSeconds(double fraction) const;
  // "stats: frames N, frame CPU mean X ms, p99 Y ms, worst W ms (frame K), peak memory Z MiB";
  // `frames` names which frames were counted.
  std::string Summary(std::string_view frames = "frames") const;

 private:
  // 1 µs to about 20 minutes at 1% steps; shorter and longer frames share the end buckets.
  static constexpr std::size_t kBuckets = 2100;

  std::array<std::uint64_t, kBuckets> buckets_{};
  std::uint64_t frames_ = 0;
  double total_ = 0;
  double slowest_ = 0;
  std::uint64_t slowestFrame_ = 0;
};

// The frames of each stretch in which one scene was active, so a hitch at a scene's
// activation shows apart from start-up: the stretch's first frame is the one that activated it,
// and the mean of the frames after it is the scene's steady frame.
class SceneFrameStats {
 public:
  // `frame` counts from 1. Returns the line of the stretch that ended, when `scene` differs
  // from the scene of the frame before.
  std::optional<std::string> Record(std::string_view scene, std::uint64_t frame, double cpuSeconds);
  // The line of the stretch still open, if any frame was recorded.
  std::optional<std::string> Finish() const;

 private:
  std::string scene_;
  std::uint64_t firstFrame_ = 0;  // 0: nothing recorded yet
  std::uint64_t lastFrame_ = 0;
  double first_ = 0;
  double worst_ = 0;
  std::uint64_t worstFrame_ = 0;
  double restTotal_ = 0;  // the frames after the first
  std::uint64_t restFrames_ = 0;
};

// Peak resident memory of this process in bytes.
long PeakMemoryBytes();

}  // namespace burrow::app
