#include "app/frame_stats.h"

#include <algorithm>
#include <fmt/format.h>
#include <numeric>
#include <sys/resource.h>

namespace burrow::app {

long PeakMemoryBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;  // kilobytes on Linux
}

std::string FrameStats::Summary() const {
  double mean = 0;
  double p99 = 0;
  if (!frames_.empty()) {
    mean = std::accumulate(frames_.begin(), frames_.end(), 0.0) / static_cast<double>(frames_.size());
    std::vector<double> sorted = frames_;
    const std::size_t rank = std::min(sorted.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size())));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank), sorted.end());
    p99 = sorted[rank];
  }
  return fmt::format("stats: frames {}, frame CPU mean {:.3f} ms, p99 {:.3f} ms, peak memory {:.1f} MiB",
                     frames_.size(), mean * 1e3, p99 * 1e3, static_cast<double>(PeakMemoryBytes()) / (1024.0 * 1024.0));
}

}  // namespace burrow::app
