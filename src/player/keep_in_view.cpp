/*
 * Turns the view by only the part of the angle beyond the limit: 50 degrees off with a limit of 20
 * gives a turn of 30.
 */
#include "player/keep_in_view.h"

#include <algorithm>
#include <cmath>

namespace burrow::player {

Quat KeepInView(const Vec3& forward, const Vec3& toTarget, float maxOffDegrees) {
  const Quat none(1, 0, 0, 0);
  const float lengths = glm::length(forward) * glm::length(toTarget);
  if (lengths < 1e-6f) return none;
  // Rounding can carry the cosine past 1, where acos gives NaN.
  const float off = std::acos(std::clamp(glm::dot(forward, toTarget) / lengths, -1.0f, 1.0f));
  const float excess = off - glm::radians(maxOffDegrees);
  const Vec3 axis = glm::cross(forward, toTarget);
  // Parallel or opposite directions leave no axis to normalize.
  if (excess <= 0 || glm::length(axis) < 1e-6f) return none;
  return glm::angleAxis(excess, glm::normalize(axis));
}

}  // namespace burrow::player
