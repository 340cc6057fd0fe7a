#include "platform/render/shadow_frame.h"

#include <cmath>

namespace burrow {

ShadowFrame PlaceShadowFrame(const Vec3& lightDirection, const Vec3& focus, float radius, float depthHalf, int resolution) {
  const Vec3 forward = glm::normalize(lightDirection);
  // Any up not along the light; world up unless the sun stands straight overhead.
  const Vec3 worldUp = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Vec3 right = glm::normalize(glm::cross(worldUp, forward));
  const Vec3 up = glm::cross(forward, right);
  ShadowFrame frame;
  frame.texelWorld = 2 * radius / static_cast<float>(resolution);
  // The centre across the light snapped to the texel grid; along it, depth needs no snapping.
  const float x = std::floor(glm::dot(focus, right) / frame.texelWorld) * frame.texelWorld;
  const float y = std::floor(glm::dot(focus, up) / frame.texelWorld) * frame.texelWorld;
  const float z = glm::dot(focus, forward);
  Mat4 m(0);
  for (int i = 0; i < 3; ++i) {
    m[i][0] = right[i] / radius;
    m[i][1] = up[i] / radius;
    m[i][2] = forward[i] / depthHalf;
  }
  m[3] = Vec4(-x / radius, -y / radius, -z / depthHalf, 1);
  frame.viewProjection = m;
  const Mat4 toUnit = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  frame.lookup = toUnit * m;
  return frame;
}

int ShadowZone(const Vec3& point, const Bounds& shelter) {
  const bool inside = glm::all(glm::greaterThanEqual(point, shelter.min)) && glm::all(glm::lessThanEqual(point, shelter.max));
  return inside ? static_cast<int>(std::floor((point.y - shelter.min.y) / kStoreyHeight)) : -1;
}

int ShadowZone(const Bounds& local, const Mat4& model, const Bounds& shelter) {
  Vec3 low(1e30f), high(-1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p{corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                 corner & 4 ? local.max.z : local.min.z};
    const Vec3 world = Vec3(model * Vec4(p, 1));
    low = glm::min(low, world);
    high = glm::max(high, world);
  }
  // A little above the bottom: what stands on a floor belongs to the storey above it.
  return ShadowZone(Vec3((low.x + high.x) * 0.5f, low.y + 0.1f, (low.z + high.z) * 0.5f), shelter);
}

}  // namespace burrow
