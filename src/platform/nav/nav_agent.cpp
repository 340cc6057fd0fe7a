#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/nav/nav.h"
#include "platform/nav/nav_world.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace burrow {

namespace {

constexpr int kMaxCorners = 16;
// A step that ends this close to the stopping point counts as arriving, so braking on a
// square-root profile finishes instead of creeping.
constexpr float kArriveSlack = 0.005f;

float CheckedLimit(float value, const char* what) {
  if (!(value >= 0) || !std::isfinite(value))
    throw EngineError(fmt::format("NavMeshAgent {} must be a finite number >= 0 (got {})", what, value));
  return value;
}

float YawOf(const Vec3& direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

}  // namespace

struct NavMeshAgent::Impl {
  Impl() { corridor.init(kMaxPathPolys); }

  std::shared_ptr<NavWorld> world;
  dtPathCorridor corridor;

  float speed = 3.5f;
  float angularSpeed = 120;
  float acceleration = 8;
  float stoppingDistance = 0;
  bool autoBraking = true;
  bool updateRotation = true;
  bool stopped = false;

  bool placed = false;
  unsigned generation = 0;
  Vec3 written{0, 0, 0};  // the node's world position as the agent last left it
  bool warned = false;

  bool hasPath = false;
  NavPathStatus status = NavPathStatus::Invalid;
  float currentSpeed = 0;
  Vec3 velocity{0, 0, 0};
  float remaining = 0;

  float corners[kMaxCorners * 3];  // as found by the last FindCorners
  int cornerCount = 0;
  unsigned char cornerFlags[kMaxCorners];
  dtPolyRef cornerPolys[kMaxCorners];
  dtPolyRef path[kMaxPathPolys];

  bool ready() const { return world && world->ready(); }
  Vec3 position() const { return Vec3(corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]); }
  Vec3 target() const { return Vec3(corridor.getTarget()[0], corridor.getTarget()[1], corridor.getTarget()[2]); }

  int FindCorners() {
    return corridor.findCorners(corners, cornerFlags, cornerPolys, kMaxCorners, world->query.get(), &world->filter);
  }
  Vec3 Corner(int i) const { return Vec3(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]); }

  // Along the string-pulled path; past the corners we looked at, the straight line to the end.
  float MeasureRemaining() {
    const int count = cornerCount = FindCorners();
    Vec3 at = position();
    float length = 0;
    for (int i = 0; i < count; ++i) {
      length += glm::distance(at, Corner(i));
      at = Corner(i);
    }
    if (count == 0 || !(cornerFlags[count - 1] & DT_STRAIGHTPATH_END)) length += glm::distance(at, target());
    return length;
  }

  bool Place(const Vec3& point) {
    Vec3 nearest;
    const dtPolyRef ref = ready() ? world->Nearest(point, kPlaceExtents, nearest) : 0;
    placed = ref != 0;
    if (!placed) return false;
    corridor.reset(ref, &nearest.x);
    generation = world->generation;
    warned = false;
    return true;
  }

  void Halt() {
    currentSpeed = 0;
    velocity = Vec3(0);
  }

  void DropPath() {
    hasPath = false;
    status = NavPathStatus::Invalid;
    remaining = 0;
    if (placed) corridor.reset(corridor.getFirstPoly(), corridor.getPos());
  }

  bool Plan(const Vec3& goal) {
    Vec3 snapped;
    const dtPolyRef goalRef = world->Nearest(goal, kDestinationExtents, snapped);
    if (!goalRef) return false;
    // A target that moved within the polygon the path already ends in (a chase): keep the path.
    const bool sameEnd = hasPath && status == NavPathStatus::Complete && goalRef == corridor.getLastPoly() &&
                         corridor.moveTargetPosition(&snapped.x, world->query.get(), &world->filter);
    if (!sameEnd) {
      const Vec3 from(corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]);
      const int count = world->FindCorridor(corridor.getFirstPoly(), goalRef, from, snapped, path, kMaxPathPolys);
      if (count == 0) return false;
      const bool partial = path[count - 1] != goalRef;
      Vec3 end = snapped;
      if (partial) world->query->closestPointOnPoly(path[count - 1], &snapped.x, &end.x, nullptr);
      corridor.setCorridor(&end.x, path, count);
      status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    }
    hasPath = true;
    remaining = MeasureRemaining();
    return true;
  }

  // Brings the agent onto the current navmesh: on first use, after the navmesh changed, and
  // when game code moved the node (as a Warp that keeps the destination).
  bool Sync(Transform& transform) {
    if (!ready()) {
      placed = false;
      return false;
    }
    const Vec3 at = transform.position();
    if (placed && generation == world->generation && ApproxEqual(at, written)) return true;
    const bool keepGoal = placed && hasPath && generation == world->generation;
    const Vec3 goal = target();
    if (!Place(at)) {
      hasPath = false;
      status = NavPathStatus::Invalid;
      Halt();
      return false;
    }
    transform.SetPosition(position());
    written = transform.position();
    hasPath = false;
    if (keepGoal && !Plan(goal)) DropPath();
    return true;
  }

  // Moves along the surface. The corridor takes its height from the polygon under the new
  // point, which fails for a point exactly on a polygon's edge (a path hugging a stair's
  // side runs along one) and leaves the old height; the closest point on the polygon's
  // detail mesh gives the true one.
  void MoveTo(const Vec3& point) {
    corridor.movePosition(&point.x, world->query.get(), &world->filter);
    float* pos = const_cast<float*>(corridor.getPos());  // the corridor's own, non-const storage
    float surface[3];
    if (dtStatusSucceed(world->query->closestPointOnPoly(corridor.getFirstPoly(), pos, surface, nullptr)))
      pos[1] = surface[1];
  }

  // Walks `distance` along the corners of the path, never cutting across a corner.
  void Walk(float distance) {
    for (int step = 0; step < 8 && distance > 1e-6f; ++step) {
      // Within a centimetre of the end Detour reports no corner; the end is the next one.
      const Vec3 from = position();
      const Vec3 corner = FindCorners() > 0 ? Corner(0) : target();
      const float length = glm::distance(from, corner);
      if (length < 1e-6f) return;
      if (length <= distance) {
        MoveTo(corner);
        distance -= length;
      } else {
        const Vec3 to = from + (corner - from) * (distance / length);
        MoveTo(to);
        distance = 0;
      }
    }
  }
};

NavMeshAgent::NavMeshAgent() : impl_(std::make_unique<Impl>()) {}
NavMeshAgent::~NavMeshAgent() {
  // Normally OnDisable has already left the list; this covers a world torn down without it.
  if (impl_->world) std::erase(impl_->world->agents, this);
}

float NavMeshAgent::speed() const { return impl_->speed; }
void NavMeshAgent::SetSpeed(float v) { impl_->speed = CheckedLimit(v, "speed"); }
float NavMeshAgent::angularSpeed() const { return impl_->angularSpeed; }
void NavMeshAgent::SetAngularSpeed(float v) { impl_->angularSpeed = CheckedLimit(v, "angularSpeed"); }
float NavMeshAgent::acceleration() const { return impl_->acceleration; }
void NavMeshAgent::SetAcceleration(float v) { impl_->acceleration = CheckedLimit(v, "acceleration"); }
float NavMeshAgent::stoppingDistance() const { return impl_->stoppingDistance; }
void NavMeshAgent::SetStoppingDistance(float v) { impl_->stoppingDistance = CheckedLimit(v, "stoppingDistance"); }
bool NavMeshAgent::autoBraking() const { return impl_->autoBraking; }
void NavMeshAgent::SetAutoBraking(bool brake) { impl_->autoBraking = brake; }
bool NavMeshAgent::updateRotation() const { return impl_->updateRotation; }
void NavMeshAgent::SetUpdateRotation(bool update) { impl_->updateRotation = update; }
bool NavMeshAgent::isStopped() const { return impl_->stopped; }
void NavMeshAgent::SetStopped(bool stopped) { impl_->stopped = stopped; }

bool NavMeshAgent::isOnNavMesh() const {
  return impl_->placed && impl_->ready() && impl_->generation == impl_->world->generation;
}
bool NavMeshAgent::hasPath() const { return impl_->hasPath; }
NavPathStatus NavMeshAgent::pathStatus() const { return impl_->status; }
float NavMeshAgent::remainingDistance() const { return impl_->remaining; }
Vec3 NavMeshAgent::destination() const { return impl_->placed ? impl_->target() : transform().position(); }
Vec3 NavMeshAgent::velocity() const { return impl_->velocity; }

void NavMeshAgent::Deserialize(const ContentFields& fields) {
  const auto limit = [&](const char* key, float fallback) {
    const float value = fields.Float(key, fallback);
    if (!(value >= 0) || !std::isfinite(value)) fields.Fail(key, "expected a number >= 0");
    return value;
  };
  impl_->speed = limit("speed", impl_->speed);
  impl_->angularSpeed = limit("angularSpeed", impl_->angularSpeed);
  impl_->acceleration = limit("acceleration", impl_->acceleration);
  impl_->stoppingDistance = limit("stoppingDistance", impl_->stoppingDistance);
  impl_->autoBraking = fields.Bool("autoBraking", impl_->autoBraking);
  impl_->updateRotation = fields.Bool("updateRotation", impl_->updateRotation);
}

void NavMeshAgent::OnEnable() {
  NavMesh* service = Engine::HasCurrent() ? Engine::Current().TryService<NavMesh>() : nullptr;
  if (!service) throw EngineError("NavMeshAgent needs the navigation service (InstallNav)");
  impl_->world = service->world_;
  impl_->world->agents.push_back(this);
  impl_->placed = false;
  // Stand on the navmesh at once when there is one, so queries right after waking work.
  if (impl_->Place(transform().position())) {
    transform().SetPosition(impl_->position());
    impl_->written = transform().position();
  }
}

void NavMeshAgent::OnDisable() {
  if (impl_->world) std::erase(impl_->world->agents, this);
  impl_->DropPath();
  impl_->Halt();
  impl_->placed = false;
}

bool NavMeshAgent::StillAttached() const {
  if (node().GetComponent<NavMeshAgent>().TryGet() == this) return true;
  for (const auto& agent : node().GetComponents<NavMeshAgent>())
    if (agent.TryGet() == this) return true;
  return false;  // removal pending: it stops now, not at the end of the frame
}


bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!std::isfinite(target.x + target.y + target.z)) throw EngineError("NavMeshAgent destination is not a number");
  Impl& a = *impl_;
  if (!a.Sync(transform())) {
    if (!a.warned) log::Error("NavMeshAgent on '{}': SetDestination needs the agent on a navmesh", node().name());
    a.warned = true;
    return false;
  }
  return a.Plan(target);
}

void NavMeshAgent::ResetPath() {
  impl_->DropPath();
  impl_->Halt();
}

bool NavMeshAgent::Warp(const Vec3& position) {
  Impl& a = *impl_;
  if (!a.Place(position)) return false;
  a.DropPath();
  a.Halt();
  transform().SetPosition(a.position());
  a.written = transform().position();
  return true;
}

void NavMeshAgent::Move(const Vec3& offset) {
  if (!std::isfinite(offset.x + offset.y + offset.z)) throw EngineError("NavMeshAgent move is not a number");
  Impl& a = *impl_;
  if (!a.Sync(transform())) {
    if (!a.warned) log::Error("NavMeshAgent on '{}': Move needs the agent on a navmesh", node().name());
    a.warned = true;
    return;
  }
  if (offset == Vec3(0)) return;
  const Vec3 goal = a.position() + offset;
  a.MoveTo(goal);
  if (a.hasPath) {
    a.remaining = a.MeasureRemaining();
  } else {
    a.corridor.reset(a.corridor.getFirstPoly(), a.corridor.getPos());
  }
  transform().SetPosition(a.position());
  a.written = transform().position();
}

void NavMeshAgent::Step(float dt) {
  Impl& a = *impl_;
  if (!StillAttached()) return;
  if (!a.Sync(transform())) return;
  if (!a.hasPath) {
    a.Halt();
    return;
  }

  const float remaining = a.MeasureRemaining();
  const float toStop = std::max(0.0f, remaining - a.stoppingDistance);
  float v;
  if (a.stopped) {
    v = std::max(0.0f, a.currentSpeed - a.acceleration * dt);
  } else {
    v = a.currentSpeed < a.speed ? std::min(a.speed, a.currentSpeed + a.acceleration * dt)
                                 : std::max(a.speed, a.currentSpeed - a.acceleration * dt);
    if (a.autoBraking) v = std::min(v, std::sqrt(2 * a.acceleration * toStop));
  }
  float travel = v * dt;
  const bool arrives = !a.stopped && travel >= toStop - kArriveSlack;
  if (arrives || a.stopped) travel = std::min(travel, toStop);

  // Face the way the path leads (first corner), turning no faster than angularSpeed.
  const Vec3 heading = (a.cornerCount > 0 ? a.Corner(0) : a.target()) - a.position();  // corners of MeasureRemaining
  const Vec3 before = a.position();
  if (travel > 0) a.Walk(travel);
  const Vec3 after = a.position();
  // Along the path, not the node's jumps from step to step on a stair.
  const float headingLength = glm::length(heading);
  a.velocity = travel > 0 && dt > 0 && headingLength > 1e-6f ? heading * (travel / dt / headingLength) : Vec3(0);
  a.currentSpeed = arrives ? 0 : v;

  if (a.updateRotation && travel > 0 && heading.x * heading.x + heading.z * heading.z > 1e-8f) {
    const Vec3 forward = transform().forward();
    const float current = YawOf(forward);
    float turn = std::remainder(YawOf(heading) - current, 360.0f);
    const float most = a.angularSpeed * dt;
    turn = std::clamp(turn, -most, most);
    if (turn != 0) transform().SetRotation(EulerToQuat(Vec3(0, current + turn, 0)));
  }
  if (after != before) {
    transform().SetPosition(after);
    a.written = transform().position();
  }
  if (arrives) {
    a.remaining = a.MeasureRemaining();
    a.hasPath = false;
  } else {
    a.remaining = std::max(0.0f, remaining - travel);
  }
}

}  // namespace burrow
