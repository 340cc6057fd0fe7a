// Conversions between world, screen (pixels, origin bottom-left), viewport (0..1) and UI
// space. A null camera means the scene's main camera, except in ScreenToUI, where null is
// the overlay canvas case. The screen's size is that of the camera's engine. Without any
// camera the conversions but ScreenToUI raise EngineError.
#pragma once

#include "platform/engine/math.h"

namespace burrow {
class Camera;
class RectTransform;
}  // namespace burrow

namespace burrow::shell {

class PosTransTool {
 public:
  static Vec3 WorldToScreen(const Vec3& worldPos, const Camera* camera = nullptr);
  // The world point at (x, y) on screen, at a distance of −(camera's z) in front of it: the
  // plane z = 0 for a camera looking along +z. The given z is ignored.
  static Vec3 ScreenToWorld(const Vec3& screenPos, const Camera* camera = nullptr);
  static Vec3 WorldToViewport(const Vec3& worldPos, const Camera* camera = nullptr);
  static Vec3 ViewportToWorld(const Vec3& viewportPos, const Camera* camera = nullptr);
  static Vec3 ScreenToViewport(const Vec3& screenPos, const Camera* camera = nullptr);
  static Vec3 ViewportToScreen(const Vec3& viewportPos, const Camera* camera = nullptr);
  // (x, y) in the local coordinates of `rect` (pivot at the origin). The success flag of the
  // conversion is not reported, as callers never needed it.
  static Vec2 ScreenToUI(const RectTransform& rect, const Vec3& screenPos, const Camera* camera = nullptr);
};

}  // namespace burrow::shell
