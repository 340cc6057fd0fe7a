/*
 * Frame-step and distance formulas that keep no state of their own; callers pass the running value
 * in by reference.
 */
#include "player/heart_light_rules.h"

#include <algorithm>
#include <cmath>

namespace burrow::player {

float SawToothStep(float& value, float speed, float limit, float deltaTime) {
  value += deltaTime * speed;
  // Taken before the reset, so the peak is shown for one frame and may overshoot the limit by part
  // of a step.
  const float shown = value;
  if (value >= limit) value = 0;
  return shown;
}

bool BeatStep(float& phase, float beatsPerSecond, float deltaTime) {
  phase += deltaTime * beatsPerSecond;
  if (phase < 1) return false;
  phase = 0;
  return true;
}

float HeartAlpha(const Vec3& opponent, const Vec3& player, float maxHeight, float maxDistance) {
  if (std::abs(opponent.y - player.y) > maxHeight) return 0;
  const float distance = glm::distance(opponent, player);
  // Rejecting a range of zero or less here also protects the division below. The distance includes
  // height.
  if (distance > maxDistance || maxDistance <= 0) return 0;
  return 1 - std::clamp(distance, 0.0f, maxDistance) / maxDistance;
}

}  // namespace burrow::player
