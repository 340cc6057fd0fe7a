#include "player/moment_camera.h"

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_components.h"
#include "platform/render/render_scene.h"
#include "platform/ui/ui_system.h"

namespace burrow::player {

namespace {

constexpr float kWallGap = 0.3f;  // the eye stays this far in front of a wall behind it
// The house's shelter box reaches the outer walls' outer faces: the eye stays this far inside.
constexpr float kInsideOuterWalls = 0.6f;
// On a wide screen the result card covers the middle: the pair stands in the strip at its left.
constexpr float kWideAspect = 1.3f;
constexpr float kStripX = -0.75f;
constexpr float kStripShare = 0.22f;
constexpr float kRoomForStrip = 0.8f;  // of the strip's distance, or the pair goes to the middle

}  // namespace

void MomentCamera::Frame(Handle<burrow::Node> a, Handle<burrow::Node> b) {
  // From what the lens shows now (a follow camera held in by a wall looks from off it and down).
  const Handle<Camera> lens = node().GetComponent<Camera>();
  const Vec3 eye = lens ? lens->EyePosition() : transform().position();
  const Vec3 forward = lens ? lens->LensRotation() * Vec3(0, 0, 1) : transform().forward();
  start_ = {eye, eye + forward * 4.0f, eye};
  lastEye_ = eye;
  a_ = std::move(a);
  b_ = std::move(b);
  elapsed_ = 0;
}

TwoShotFraming MomentCamera::Framing(bool inStrip) const {
  const Handle<Camera> lens = node().GetComponent<Camera>();
  const UiSystem* ui = world().engine().TryService<UiSystem>();
  const Vec2 size = ui ? ui->screenSize() : kDefaultScreenSize;
  const float aspect = size.y > 0 ? size.x / size.y : 16.0f / 9.0f;
  TwoShotFraming framing(lens ? lens->VerticalFov(aspect) : 60.0f, aspect);
  if (inStrip && aspect >= kWideAspect) framing.InStrip(kStripX, kStripShare);
  return framing;
}

CameraPose MomentCamera::InFrontOfWalls(const CameraPose& framed, float& kept) const {
  kept = 1;
  const Vec3 out = framed.eye - framed.centre;
  const float length = glm::length(out);
  auto* physics = world().engine().TryService<physics::PhysicsWorld>();
  if (!physics || length < 1e-3f) return framed;
  // Indoors the walls between fade (SightKeeper), so the eye may stand behind them, in
  // another room, as long as it stays inside the house's walls.
  if (const auto* scene = world().engine().TryService<RenderScene>()) {
    const Bounds house = scene->ShelterBounds();
    const Vec3 inset(kInsideOuterWalls, 0, kInsideOuterWalls);
    const float room = TwoShotFraming::RoomInBox(framed.centre, out / length, house.min + inset, house.max - inset);
    if (room > 0) {
      kept = std::min(room, length) / length;
      return TwoShotFraming::Within(framed, std::min(room, length));
    }
  }
  const auto hit = physics->Raycast(framed.centre, out, length + kWallGap);
  if (!hit) return framed;
  const float room = glm::distance(framed.centre, hit->point) - kWallGap;
  kept = room / length;
  return TwoShotFraming::Within(framed, room);
}

std::optional<std::array<Vec3, 2>> MomentCamera::PairFeet() const {
  if (!a_ || !b_) return std::nullopt;
  return std::array<Vec3, 2>{a_->transform().position(), b_->transform().position()};
}

std::optional<CameraPose> MomentCamera::Goal() const {
  if (!a_ || !b_) return std::nullopt;
  const Vec3 a = a_->transform().position();
  const Vec3 b = b_->transform().position();
  float kept = 1;
  const CameraPose side = InFrontOfWalls(Framing(true).Frame(a, b, lastEye_), kept);
  if (kept >= kRoomForStrip) return side;
  // Indoors the strip needs more room than the walls leave: both in the middle beats one cut
  // off at the edge.
  return InFrontOfWalls(Framing(false).Frame(a, b, lastEye_), kept);
}

void MomentCamera::LateUpdate() {
  const std::optional<CameraPose> goal = Goal();
  if (!goal) return;
  lastEye_ = goal->eye;
  elapsed_ += world().engine().time().unscaledDeltaTime();
  const CameraPose pose = TwoShotFraming::Blend(start_, *goal, elapsed_ / kTurnSeconds);
  Transform& camera = transform();
  camera.SetPosition(pose.eye);
  camera.LookAt(pose.target);
}

}  // namespace burrow::player
