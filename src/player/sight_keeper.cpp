#include "player/sight_keeper.h"

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_scene.h"
#include "player/moment_camera.h"

#include <algorithm>

namespace burrow::player {

namespace {

// A ray stops this short of the eye and starts inside the character: neither the wall the eye
// stands on nor the character's own collider counts as in the way.
constexpr float kShortOfEye = 0.1f;
constexpr float kRabbitRadius = 0.9f;  // the cone's width at the rabbit, metres
constexpr float kPairMargin = 0.9f;    // beyond half the distance between a framed pair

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
    points = {(*pair)[0] + middle, (*pair)[1] + middle, fade.target};
  } else {
    const Vec3 feet = subject->transform().position();
    fade.target = feet + up * (subjectHeight * 0.5f);
    fade.targetRadius = kRabbitRadius;
    points = {feet + up * 0.15f, fade.target, feet + up * subjectHeight};
  }
  const float goal = Blocked(eye, points) ? 1.0f : 0.0f;
  const float step = world().engine().time().unscaledDeltaTime() / kEaseSeconds;
  strength_ = goal > strength_ ? std::min(goal, strength_ + step) : std::max(goal, strength_ - step);
  fade.strength = strength_;
  scene->viewFade() = fade;
}

void SightKeeper::OnDisable() {
  strength_ = 0;
  if (auto* scene = world().engine().TryService<RenderScene>()) scene->viewFade().strength = 0;
}

}  // namespace burrow::player
