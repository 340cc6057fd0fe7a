#include "player/sight_keeper.h"

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_components.h"
#include "platform/render/render_scene.h"
#include "player/keep_in_view.h"
#include "player/moment_camera.h"

#include <algorithm>

namespace burrow::player {

namespace {

// A ray stops this short of the eye and starts inside the character: neither the wall the eye
// stands on nor the character's own collider counts as in the way.
constexpr float kShortOfEye = 0.1f;
constexpr float kRabbitRadius = 0.8f;  // the cone's width at the rabbit, metres
constexpr float kPairMargin = 0.8f;    // beyond half the distance between a framed pair
// What the characters stand on never fades: the floor, and the storey below through it.
constexpr float kAboveFloor = 0.1f;
constexpr float kPulledIn = 0.05f;     // metres off the follow point
constexpr float kMostOffCentre = 18;   // degrees below the view's middle the rabbit may stand

}  // namespace

bool SightKeeper::Blocked(const Vec3& eye, const std::array<Vec3, 3>& points) const {
  auto* physics = world().engine().TryService<physics::PhysicsWorld>();
  if (!physics) return false;
  for (const Vec3& from : points) {
    const Vec3 out = eye - from;
    const float length = glm::length(out) - kShortOfEye;
    if (length > 0 && physics->Raycast(from, out, length)) return true;
  }
  return false;
}

void SightKeeper::LateUpdate() {
  auto* scene = world().engine().TryService<RenderScene>();
  if (!scene || !subject) return;
  const Vec3 eye = transform().position();
  const Vec3 up(0, 1, 0);
  ViewFade fade = scene->viewFade();
  std::array<Vec3, 3> points;
  const Handle<MomentCamera> moment = node().GetComponent<MomentCamera>();
  if (const auto pair = moment ? moment->PairFeet() : std::nullopt) {
    const Vec3 middle = up * (subjectHeight * 0.5f);
    fade.target = ((*pair)[0] + (*pair)[1]) * 0.5f + middle;
    fade.targetRadius = glm::distance((*pair)[0], (*pair)[1]) * 0.5f + kPairMargin;
    fade.floor = std::min((*pair)[0].y, (*pair)[1].y) + kAboveFloor;
    points = {(*pair)[0] + middle, (*pair)[1] + middle, fade.target};
  } else {
    const Vec3 feet = subject->transform().position();
    fade.target = feet + up * (subjectHeight * 0.5f);
    fade.targetRadius = kRabbitRadius;
    fade.floor = feet.y + kAboveFloor;
    points = {feet + up * 0.15f, fade.target, feet + up * subjectHeight};
  }
  AimLens(moment ? !moment->PairFeet() : true, fade.target);
  const float goal = Blocked(eye, points) ? 1.0f : 0.0f;
  const float step = world().engine().time().unscaledDeltaTime() / kEaseSeconds;
  strength_ = goal > strength_ ? std::min(goal, strength_ + step) : std::max(goal, strength_ - step);
  fade.strength = strength_;
  scene->viewFade() = fade;
}

void SightKeeper::AimLens(bool following, const Vec3& target) {
  const Handle<burrow::Camera> lens = node().GetComponent<burrow::Camera>();
  if (!lens) return;
  // Only while the wall ray holds the camera in from its follow point: at the follow point
  // the player's own tilt decides.
  const bool pulledIn = following && glm::length(transform().localPosition()) > kPulledIn;
  lens->lensTurn = pulledIn ? KeepInView(transform().forward(), target - lens->EyePosition(), kMostOffCentre)
                            : Quat(1, 0, 0, 0);
  // A match's end frames its pair from where it chooses, off any wall.
  if (!following) lens->eyeShift = Vec3(0);
}

void SightKeeper::OnDisable() {
  strength_ = 0;
  if (const Handle<burrow::Camera> lens = node().GetComponent<burrow::Camera>()) {
    lens->lensTurn = Quat(1, 0, 0, 0);
    lens->eyeShift = Vec3(0);
  }
  if (auto* scene = world().engine().TryService<RenderScene>()) scene->viewFade().strength = 0;
}

}  // namespace burrow::player
