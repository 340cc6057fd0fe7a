/*
 * Counts whole seconds down from frame times, returning a label when a second runs out and a flag
 * once none are left.
 */
#include "panels/countdown_clock.h"

#include <fmt/format.h>

namespace burrow::panels {

std::string CountdownClock::Label(int totalSeconds) {
  const int minutes = totalSeconds / 60;
  return fmt::format("{:02}:{:02}", minutes, totalSeconds - 60 * minutes);
}

CountdownTick CountdownClock::Tick(float frameTime) {
  CountdownTick tick;
  if (Totaltime <= 0) {
    tick.timeOver = true;
    return tick;
  }
  const int before = Totaltime;
  Intervaletime -= frameTime;
  if (Intervaletime <= 0) {
    // At most one second goes per call: a 2.5 second frame from 1.0 leaves -0.5, and the next
    // frame takes another second.
    Totaltime -= 1;
    Intervaletime += 1;
    tick.label = Label(before);
  }
  return tick;
}

}  // namespace burrow::panels
