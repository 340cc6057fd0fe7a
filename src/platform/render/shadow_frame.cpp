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

}  // namespace burrow
