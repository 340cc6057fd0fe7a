/*
 * Computes how strongly a point fades by projecting it onto the line from eye to target and
 * multiplying a falloff across the cone by one along it.
 */
#include "platform/render/view_fade.h"

#include <algorithm>
#include <cmath>

namespace burrow {
namespace {

float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

float ViewFade::Amount(const Vec3& eye, const Vec3& point) const {
  const Vec3 line = target - eye;
  const float length2 = std::max(glm::dot(line, line), 1e-4f);
  const float length = std::sqrt(length2);
  const float t = glm::dot(point - eye, line) / length2;
  if (t <= 0 || point.y < floor) return 0;
  const float radius = eyeRadius + (targetRadius - eyeRadius) * std::min(t, 1.0f);
  const float off = glm::distance(point, eye + line * t);
  // With a radius of 0.8 the fade is full up to 0.52 from the axis and gone at 0.8.
  const float across = 1 - SmoothStep(radius * (1 - kRim), radius, off);
  const float stop = 1 - stopShort / length;
  const float along = 1 - SmoothStep(stop - kRim / length, stop, t);
  return across * along * strength;
}

}  // namespace burrow
