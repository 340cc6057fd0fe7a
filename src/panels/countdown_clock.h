// The match clock without an engine: whole seconds left and what is left of the current
// second. Its label is written with the count from before each tick, so it lags one second
// behind: 00:45 stays for the first two seconds, 00:01 is the last label, 00:00 never shows.
#pragma once

#include <optional>
#include <string>

namespace burrow::panels {

struct CountdownTick {
  std::optional<std::string> label;  // written when a second ran out in this frame
  bool timeOver = false;             // the count stood at 0 when the frame began
};

class CountdownClock {
 public:
  // "mm:ss" of a count of seconds: 45 gives "00:45", 90 gives "01:30".
  static std::string Label(int totalSeconds);

  // One frame of `frameTime` scaled seconds: 0 while the game is paused, so nothing counts.
  CountdownTick Tick(float frameTime);
  // Extra time: a minute more.
  void PlusTime() { Totaltime += 60; }

  int Totaltime = 45;
  // The rest carries into the next second, so the count does not drift with the frame rate.
  float Intervaletime = 1.0f;
};

}  // namespace burrow::panels
