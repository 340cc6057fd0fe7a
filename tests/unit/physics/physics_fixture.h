// An engine with the physics module installed and helpers to place colliders.
#pragma once

#include "../engine/engine_fixture.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"

#include <string>
#include <vector>

namespace burrow::testing {

class PhysicsTest : public EngineTest {
 protected:
  // engine_ belongs to the base class, so it is already built when physics is installed on it. The
  // fixture keeps only a reference to the world.
  PhysicsTest() : physics_(physics::InstallPhysics(engine_)) {}

  // The node is placed before its collider is added, and tests cast rays at the box without
  // running a frame first. The returned reference must not be used once the node is destroyed.
  Node& BoxAt(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1), int layer = 0,
              bool trigger = false) {
    Node& node = world().CreateNode(name);
    node.transform().SetPosition(position);
    auto& box = node.AddComponent<physics::BoxCollider>();
    box.SetSize(size);
    box.SetLayer(layer);
    box.SetTrigger(trigger);
    return node;
  }

  // By default triggers are skipped, as are colliders on the ignore-raycast layer; pass kAllLayers
  // to reach the latter.
  std::optional<physics::RaycastHit> Ray(const Vec3& origin, const Vec3& direction, float length = 100,
                                         std::uint32_t mask = physics::kDefaultRaycastLayers,
                                         physics::TriggerHits triggers = physics::TriggerHits::Ignore) {
    return physics_.Raycast(origin, direction, length, mask, triggers);
  }

  // The hit node's name, or "" for no hit.
  std::string HitName(const std::optional<physics::RaycastHit>& hit) { return hit ? hit->node->name() : ""; }

  physics::PhysicsWorld& physics_;
};

}  // namespace burrow::testing
