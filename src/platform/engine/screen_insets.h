// How many pixels at each edge of the screen a display cut-out (a notch) or a system bar
// covers: the window still draws there, but buttons and text belong inside.
#pragma once

namespace burrow {

struct ScreenInsets {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  bool operator==(const ScreenInsets&) const = default;
};

}  // namespace burrow
