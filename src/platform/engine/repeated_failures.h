// The failure boundary's rule for errors that come back every frame (an update that fails on
// each call): the first line is written, the repeats are held and written as one count when
// the run ends, or every kReportFrames frames while it goes on. A log that a broken callback
// floods with a line a frame hides everything else in it.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace burrow {

class RepeatedFailures {
 public:
  static constexpr long kReportFrames = 600;

  // True when `line` is to be written now: it did not come in the frames before this one.
  bool Admit(const std::string& line);
  // At the end of a frame: the count lines due (runs that ended, long runs' reports).
  std::vector<std::string> EndFrame();
  // The counts of every run still going, which then ends (the engine's end).
  std::vector<std::string> Finish();
  void Reset();

  static std::string CountLine(const std::string& line, long repeats);

 private:
  struct Run {
    bool seenThisFrame = true;
    long held = 0;
    long frames = 0;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Run> runs_;
};

}  // namespace burrow
