/*
 * Measures the offset from user to point along the user's three rotated unit axes; a width of 2
 * admits sideways values strictly between -1 and 1.
 */
#include "match/trigger_box.h"

namespace burrow::match {

bool IsInTriggerBox(const Vec3& userPosition, const Quat& userRotation, const Vec3& point, const TriggerBox& box) {
  const Vec3 d = point - userPosition;
  const float f = glm::dot(d, userRotation * kForward);
  const float r = glm::dot(d, userRotation * kRight);
  const float u = glm::dot(d, userRotation * kUp);
  return f > 0 && f < box.length && r < box.width * 0.5f && r > box.width * -0.5f && u >= -box.dropHeight &&
         u < box.height;
}

}  // namespace burrow::match
