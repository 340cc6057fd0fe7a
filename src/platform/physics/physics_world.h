// The physics service: a collision world of the enabled colliders (no dynamics), first-hit
// ray casts and trigger notifications. Game code reaches it as
//   PhysicsWorld::Current().Raycast(origin, direction, length)
//
// Ray casts see colliders as of the last sync: the physics step of the frame, or an
// explicit SyncTransforms(). A collider enabled since then is seen at once, with its pose
// at enabling; changes of shape, center or flags are seen at once. A ray that starts inside
// a box, sphere or capsule does not hit it; mesh triangles are hit from either side.
//
// Triggers. Once a frame, at the physics phase, after syncing poses, the world compares
// the trigger pairs now overlapping with those of the last step and tells the trigger's
// node:
//   * a by-name message "OnTriggerEnter" / "OnTriggerExit" whose argument is the other
//     collider's node name, to every component of the trigger's node that handles it;
//   * OnTriggerEnter / OnTriggerExit(const TriggerContact&) to every component of that
//     node that is a TriggerListener (the other collider and node as checked handles).
// Each call runs inside the failure boundary. The rules:
//   * A trigger senses colliders that are not triggers; two static colliders never sense
//     each other (a zone placed on the floor is not told about the floor).
//   * Exits come first, then enters, then pass-throughs; within each, by the order in which
//     the trigger, then the other, were last added to the world.
//   * A collider that is destroyed, disabled or put on an inactive node while inside
//     leaves: its exit comes at the next physics step (with the name it had when last seen;
//     its handles may then be dead). A trigger that is disabled likewise tells its node of
//     every collider that was inside, if that node still lives. So while the trigger's node
//     lives, every enter is followed by exactly one exit.
//   * Pass-through: sampling once a frame cannot see a collider that was outside at the
//     last step and is outside again now. When one of the two moved in a straight line
//     since the last step by at most maxSweepDistance and its swept shape crossed the
//     other, the pair enters and leaves within this step (enter, then exit at once), so
//     the leave is reported. Sweeps take convex shapes (box, sphere, capsule) only, from
//     the mover's old to its new pose against the other at its current pose; longer moves
//     count as teleports and are only sampled. A pair that overlapped at both samples
//     reports nothing, even if it parted in between.
//   * Changing a collider's shape, trigger or static flag rebuilds it in place: pairs that
//     still overlap carry on without a new enter; pairs that can no longer exist (a trigger
//     made plain) end with an exit.
// Notifications that destroy or disable colliders take effect for queries at once and
// for notifications at the next step. Main thread only.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/physics/collider.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace burrow {
class Engine;
class Node;
}  // namespace burrow

namespace burrow::physics {

struct RaycastHit {
  Handle<Node> node;
  Handle<Collider> collider;
  Vec3 point{0};
  Vec3 normal{0};    // unit, facing the ray's origin side of the surface
  float distance = 0;  // from the origin along the ray
};

enum class TriggerHits { Ignore, Hit };

struct TriggerContact {
  Handle<Collider> trigger;
  Handle<Collider> other;
  Handle<Node> otherNode;
  std::string otherName;  // the other node's name when last seen (also after its death)
};

// Implemented by components that want the other collider itself with the notification.
class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void OnTriggerEnter(const TriggerContact& /*contact*/) {}
  virtual void OnTriggerExit(const TriggerContact& /*contact*/) {}
};

inline constexpr std::string_view kTriggerEnterMessage = "OnTriggerEnter";
inline constexpr std::string_view kTriggerExitMessage = "OnTriggerExit";

struct PhysicsSettings {
  // Longest straight move within one frame that is still swept for pass-throughs.
  float maxSweepDistance = 2.0f;
};

struct PhysicsStats {
  std::size_t colliders = 0;      // in the world
  std::size_t triggerPairs = 0;   // overlapping at the last step
  std::size_t synced = 0;         // poses re-read at the last sync
};

class PhysicsWorld : public Object {
 public:
  explicit PhysicsWorld(PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's physics; raises EngineError when it has none.
  static PhysicsWorld& Current();

  // The first collider hit within `maxDistance` along `direction` (normalised here) whose
  // layer is in `layerMask`. Triggers are skipped unless `triggers` is Hit. No hit for a
  // zero or non-finite direction, a non-finite origin or a distance that is not above 0;
  // distances are capped at kMaxRayDistance.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                    std::uint32_t layerMask = kDefaultRaycastLayers,
                                    TriggerHits triggers = TriggerHits::Ignore) const;
  static constexpr float kMaxRayDistance = 10000.0f;

  // Re-reads the pose of every collider whose node moved since the last sync.
  void SyncTransforms();
  // The physics step: sync, then trigger notifications. Raises EngineError when called
  // from inside one of its own notifications.
  void Step();

  const PhysicsSettings& settings() const { return settings_; }
  void SetSettings(const PhysicsSettings& settings) { settings_ = settings; }
  PhysicsStats stats() const;

 private:
  friend class Collider;
  struct Impl;
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void MarkChanged(Collider& collider);

  PhysicsSettings settings_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace burrow::physics
