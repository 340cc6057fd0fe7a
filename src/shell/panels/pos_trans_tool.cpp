/*
 * Converts positions between world, screen, viewport and UI space. Screen and viewport differ only
 * by a division or multiplication with the screen size, and the viewport conversions to and from
 * the world go through screen space. The way back into the world inverts the camera's matrices in
 * Unproject.
 */
#include "shell/panels/pos_trans_tool.h"

#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/render/render_components.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace burrow::shell {
namespace {

const Camera& Use(const Camera* camera) {
  if (!camera) camera = Camera::Main();
  if (!camera) throw EngineError("no camera for the position conversion");
  return *camera;
}

// The screen the camera draws to: the UI's, or the default one without a UI.
Vec2 ScreenSize(const Camera& camera) {
  const UiSystem* ui = camera.world().engine().TryService<UiSystem>();
  return ui ? ui->screenSize() : kDefaultScreenSize;
}

// The world point at screen (x, y), `distance` in front of the camera.
Vec3 Unproject(const Camera& camera, const Vec2& screen, float distance) {
  const Vec2 size = ScreenSize(camera);
  const Mat4 view = camera.ViewMatrix();
  const Mat4 projection = camera.ProjectionMatrix(size.x / size.y);
  // Maps pixels to -1..1: on a screen 1280 wide, x = 320 becomes 0.25 * 2 - 1 = -0.5.
  const Vec2 ndc = screen / size * 2.0f - 1.0f;
  // Two points on the ray through the pixel, then the one at the asked depth along forward.
  const Mat4 inverse = glm::inverse(projection * view);
  const Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
  const Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
  // The inverse projection yields homogeneous coordinates; dividing by w makes them world points.
  const Vec3 a = Vec3(nearPoint) / nearPoint.w;
  const Vec3 b = Vec3(farPoint) / farPoint.w;
  const Vec3 origin = camera.transform().position();
  const Vec3 forward = camera.transform().forward();
  const float along = glm::dot(b - a, forward);
  // A ray with no extent along forward never reaches another depth; returning its first point
  // avoids dividing by zero.
  if (std::abs(along) < 1e-12f) return a;
  // Depths are measured along forward from the camera. With `a` at depth 1, `b` at 101 and
  // distance 11, t = (11 - 1) / 100 = 0.1.
  const float t = (distance - glm::dot(a - origin, forward)) / along;
  return a + (b - a) * t;
}

}  // namespace

Vec3 PosTransTool::WorldToScreen(const Vec3& worldPos, const Camera* camera) {
  const Camera& cam = Use(camera);
  const Vec2 size = ScreenSize(cam);
  return cam.WorldToScreenPoint(worldPos, size.x, size.y);
}

// A camera at z = -10 gives a distance of 10.
Vec3 PosTransTool::ScreenToWorld(const Vec3& screenPos, const Camera* camera) {
  const Camera& cam = Use(camera);
  return Unproject(cam, Vec2(screenPos), -cam.transform().position().z);
}

// The z from WorldToScreen passes through unscaled; only x and y become fractions of the screen.
Vec3 PosTransTool::WorldToViewport(const Vec3& worldPos, const Camera* camera) {
  return ScreenToViewport(WorldToScreen(worldPos, camera), camera);
}

Vec3 PosTransTool::ViewportToWorld(const Vec3& viewportPos, const Camera* camera) {
  const Vec2 size = ScreenSize(Use(camera));
  // The z can be 0 because ScreenToWorld ignores it.
  return ScreenToWorld(Vec3(Vec2(viewportPos) * size, 0), camera);
}

Vec3 PosTransTool::ScreenToViewport(const Vec3& screenPos, const Camera* camera) {
  const Vec2 size = ScreenSize(Use(camera));
  return {screenPos.x / size.x, screenPos.y / size.y, screenPos.z};
}

Vec3 PosTransTool::ViewportToScreen(const Vec3& viewportPos, const Camera* camera) {
  const Vec2 size = ScreenSize(Use(camera));
  return {viewportPos.x * size.x, viewportPos.y * size.y, viewportPos.z};
}

Vec2 PosTransTool::ScreenToUI(const RectTransform& rect, const Vec3& screenPos, const Camera*) {
  // Starts at zero, so the result is defined even if the conversion writes nothing.
  Vec2 local(0);
  rect.ScreenPointToLocalPoint(Vec2(screenPos), local);
  return local;
}

}  // namespace burrow::shell
