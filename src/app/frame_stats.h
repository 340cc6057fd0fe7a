// Frame-time and memory figures printed by --stats.
#pragma once

#include <string>
#include <vector>

namespace burrow::app {

class FrameStats {
 public:
  void Record(double cpuSeconds) { frames_.push_back(cpuSeconds); }
  // "stats: frames N, frame CPU mean X ms, p99 Y ms, peak memory Z MiB"
  std::string Summary() const;

 private:
  std::vector<double> frames_;
};

// Peak resident memory of this process in bytes.
long PeakMemoryBytes();

}  // namespace burrow::app
