/*
 * Takes one frame off a cool-down and turns the time left into a fill.
 */
#include "panels/skill_cooling.h"

#include <algorithm>
#include <cmath>

namespace burrow::panels {

std::optional<CoolingFrame> SkillCooling(bool& isStart, float& coolingTime, float notChangeTime, float frameTime) {
  if (!isStart) return std::nullopt;
  coolingTime -= frameTime;
  const float fill = coolingTime / notChangeTime;
  // As an image keeps its fill: within [0, 1], NaN as 0.
  CoolingFrame frame{std::isnan(fill) ? 0.0f : std::clamp(fill, 0.0f, 1.0f), false};
  // With 0.1 s left, a 0.3 s frame gives -0.2, clamped to 0; the overshoot is dropped.
  if (frame.fillAmount <= 0) {
    frame = {0.0f, true};
    coolingTime = notChangeTime;
    isStart = false;
  }
  return frame;
}

}  // namespace burrow::panels
