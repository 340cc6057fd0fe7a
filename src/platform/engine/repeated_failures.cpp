/*
 * Keeps one run per distinct line, keyed by its full text: Admit marks and counts it during the
 * frame, then EndFrame, called once a frame, ages or drops it, all behind one mutex.
 */
#include "platform/engine/repeated_failures.h"

#include <fmt/format.h>

namespace burrow {

bool RepeatedFailures::Admit(const std::string& line) {
  std::lock_guard lock(mutex_);
  const auto [run, added] = runs_.try_emplace(line);
  run->second.seenThisFrame = true;
  // Twice in one frame is no run yet: only a line that came back in a later frame is held.
  if (added || run->second.frames == 0) return true;
  ++run->second.held;
  return false;
}

std::vector<std::string> RepeatedFailures::EndFrame() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> due;
  for (auto it = runs_.begin(); it != runs_.end();) {
    Run& run = it->second;
    if (!run.seenThisFrame) {
      if (run.held > 0) due.push_back(CountLine(it->first, run.held));
      // A single frame without the line ends its run, so its next occurrence is written in full
      // again.
      it = runs_.erase(it);
      continue;
    }
    run.seenThisFrame = false;
    // A line failing once a frame is written in frame 1 and held in frames 2 to 600, so the 600th
    // EndFrame reports 599 repeats.
    if (++run.frames % kReportFrames == 0 && run.held > 0) {
      due.push_back(CountLine(it->first, run.held));
      run.held = 0;
    }
    ++it;
  }
  return due;
}

std::vector<std::string> RepeatedFailures::Finish() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> due;
  for (const auto& [line, run] : runs_)
    if (run.held > 0) due.push_back(CountLine(line, run.held));
  runs_.clear();
  return due;
}

void RepeatedFailures::Reset() {
  std::lock_guard lock(mutex_);
  runs_.clear();
}

std::string RepeatedFailures::CountLine(const std::string& line, long repeats) {
  return fmt::format("{} (repeated {} more times)", line, repeats);
}

}  // namespace burrow
