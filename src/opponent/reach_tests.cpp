/*
 * Compares two points by straight-line distance and by height difference, limits included, so
 * failing either check is enough to rule a point out.
 */
#include "opponent/reach_tests.h"

#include <cmath>

namespace burrow::opponent {

bool InRange(const Vec3& seeker, const Vec3& other, float height, float distance) {
  return std::abs(seeker.y - other.y) <= height && glm::distance(seeker, other) <= distance;
}

bool InSphere(const Vec3& user, const Vec3& other, float height, float radius) {
  if (glm::distance(user, other) > radius) return false;
  const float h = other.y - user.y;
  return h <= height && h >= -height;
}

}  // namespace burrow::opponent
