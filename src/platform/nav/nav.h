// Navigation for the game: the navmesh of the loaded scene (path, nearest-point and surface
// ray queries) and the NavMeshAgent component that walks it.
//
//   NavMesh& nav = Engine::Current().Service<NavMesh>();
//   NavPath path;
//   if (nav.CalculatePath(from, to, path)) ...            // corners from `from` to `to`
//   Handle<NavMeshAgent> agent = node.GetComponent<NavMeshAgent>();
//   agent->SetDestination(target);                      // walks there, turning to face its way
//   agent->Move(offset);                                // a relative step kept on the surface
//   agent->Warp(point);                                 // teleport
//
// Where the navmesh comes from: the build bakes "Scenes/<Scene>.navmesh" beside each scene
// that has navigation (tools/navbake, CMake `burrow_bake_navmesh`). When a scene loads, the
// service loads that file before the scene's nodes wake; a scene without one leaves the
// service empty (queries fail, agents wait unplaced). The navmesh is static: doors and other
// moving things are not part of it.
//
// Agents:
// - An agent stands on the navmesh. When it wakes (and whenever the navmesh changes, or game
//   code moves its node) it snaps to the nearest navmesh point within 1 m sideways and 2 m
//   up or down; until then it is not on the navmesh and does nothing.
// - SetDestination plans a path at once (no pending state) to the navmesh point nearest the
//   target (within 3 m sideways and 2 m up or down); a target that cannot be reached gives a
//   partial path to the closest reachable point. Setting a target every frame (a chase) is
//   cheap: a target that stays in the polygon the path ends in only moves the path's end. Each Navigation frame step the agent follows its path: `acceleration` limits how
//   fast its speed changes, both starting and braking (it brakes so as to come to rest at
//   `stoppingDistance` from the end of the path; without autoBraking it stops there at
//   full speed); the direction follows the path exactly, so a turn never throws it off its
//   corridor; `angularSpeed` limits how fast the node turns (about y only) to face its
//   motion. At rest within the stopping distance the path is finished: hasPath() turns false
//   and the node no longer moves, so its position stays bit-for-bit the same.
// - Move(offset) moves at once by a relative offset along the surface with no path finding:
//   walls and ledges stop it at the navmesh edge (it slides along them). It does not turn the
//   node. A path being followed is kept and continues from the new place.
// - Warp(point) teleports the agent and its node to the navmesh point nearest `point` and
//   drops the path; false (nothing moves) when no navmesh is near.
// - Disabling or removing the component stops the agent where it is; the node keeps its
//   place. A component whose removal is pending stops moving in that same frame.
// Main thread only.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace burrow {

class Engine;
class ContentFields;
struct NavWorld;

struct NavHit {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 0, 0};  // of the edge hit by a ray (horizontal); zero otherwise
  float distance = 0;
  bool hit = false;
};

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
  std::vector<Vec3> corners;  // start and end included
  NavPathStatus status = NavPathStatus::Invalid;
  float Length() const;
};

// The agent dimensions the navmesh was baked for.
struct NavAgentDimensions {
  float radius = 0;
  float height = 0;
  float climb = 0;
};

// The service: one navmesh at a time, the one of the active scene.
class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Replaces the current navmesh. False when the data is missing, corrupt or not ours; the
  // service is then empty, and the reason goes to `why` when given, else to an error line
  // naming `label`.
  bool Load(const std::filesystem::path& file, std::string* why = nullptr);
  bool LoadFromBytes(std::span<const std::uint8_t> bytes, std::string_view label, std::string* why = nullptr);
  void Clear();

  bool hasNavMesh() const;
  NavAgentDimensions bakedAgent() const;
  // Changes at every Load and Clear; agents re-place themselves when it does.
  unsigned generation() const;

  // The navmesh point nearest `point` within `maxDistance` (3D).
  bool SamplePosition(const Vec3& point, float maxDistance, NavHit& hit) const;
  // A path over the surface between the points nearest `from` and `to` (each within 3 m
  // sideways and 2 m up or down). True for a complete
  // or partial path (see `path.status`); false when either end is off the navmesh.
  bool CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const;
  // Traces a straight line along the surface from the point nearest `from` towards `to`
  // (as seen from above). True when an edge of the navmesh stops it first (hit.position is
  // where, hit.normal the edge's normal); false when it reaches `to`. A start off the navmesh
  // counts as blocked at once.
  bool Raycast(const Vec3& from, const Vec3& to, NavHit& hit) const;

  // One step of every live agent, in the order they were enabled; the Navigation frame step.
  void UpdateAgents(float deltaTime);
  std::size_t agentCount() const;

 private:
  friend class NavMeshAgent;
  std::shared_ptr<NavWorld> world_;
};

class NavMeshAgent : public Component {
  BURROW_COMPONENT(NavMeshAgent)

 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  // Steering limits. Setters raise EngineError for a negative or non-finite value.
  float speed() const;  // metres per second
  void SetSpeed(float metresPerSecond);
  float angularSpeed() const;  // degrees per second
  void SetAngularSpeed(float degreesPerSecond);
  float acceleration() const;  // metres per second squared
  void SetAcceleration(float metresPerSecondSquared);
  float stoppingDistance() const;  // metres
  void SetStoppingDistance(float metres);
  bool autoBraking() const;
  void SetAutoBraking(bool brake);
  bool updateRotation() const;  // turn the node to face its motion
  void SetUpdateRotation(bool update);
  // A stopped agent keeps its path but brakes to rest and does not follow it.
  bool isStopped() const;
  void SetStopped(bool stopped);

  // False (the agent keeps what it was doing) when the agent is not on the navmesh (one
  // error line until it is placed again) or no navmesh point lies near `target`.
  bool SetDestination(const Vec3& target);
  void ResetPath();
  bool Warp(const Vec3& position);
  void Move(const Vec3& offset);

  bool isOnNavMesh() const;
  bool hasPath() const;
  NavPathStatus pathStatus() const;
  // Distance left along the path: to its end while following it, what was left at rest
  // after arriving (at most the stopping distance), 0 with no path since the last reset.
  float remainingDistance() const;
  // The navmesh point the path leads to (the requested target snapped to the surface).
  Vec3 destination() const;
  // Along the path, as planned (a stair's steps do not make it jump); zero at rest.
  Vec3 velocity() const;

  // Fields: "speed" (3.5), "angularSpeed" (120), "acceleration" (8), "stoppingDistance" (0),
  // "autoBraking" (true), "updateRotation" (true).
  void Deserialize(const ContentFields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMesh;
  struct Impl;
  void Step(float deltaTime);
  bool StillAttached() const;

  std::unique_ptr<Impl> impl_;
};

// Marks walkable surfaces and obstacles for the navmesh bake (fields in
// tools/navbake/navbake.h). At run time it only checks its fields.
class NavGeometry : public Component {
  BURROW_COMPONENT(NavGeometry)

 public:
  void Deserialize(const ContentFields& fields) override;
};

}  // namespace burrow
