// A skill button's cool-down without an engine. While it runs the button's image shows the
// time left as a fill that empties and takes no pointer input; at 0 the button works again.
#pragma once

#include <optional>

namespace burrow::panels {

// What one frame of a running cool-down shows on the button.
struct CoolingFrame {
  float fillAmount = 0;  // time left over the full cool-down, within [0, 1]
  bool receivesInput = false;
};

// Advances a cool-down by `frameTime`: `isStart` (running) and `coolingTime` (seconds left)
// change in place; at its end the time left is back to `notChangeTime` and `isStart` false.
// Nothing when it is not running.
std::optional<CoolingFrame> SkillCooling(bool& isStart, float& coolingTime, float notChangeTime, float frameTime);

}  // namespace burrow::panels
