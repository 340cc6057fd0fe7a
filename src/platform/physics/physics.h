// The physics module as game code sees it: collider components, ray casts and trigger
// notifications (see collider.h and physics_world.h), and how the module plugs in.
#pragma once

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace burrow {
class ComponentRegistry;
}
namespace burrow::app {
struct ModuleContext;
}

namespace burrow::physics {

// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider as content components.
void RegisterPhysicsComponents(ComponentRegistry& registry);

// Adds the PhysicsWorld service, the collider components and the "physics" step at the
// physics phase. Idempotent: a second call returns the world already installed.
PhysicsWorld& InstallPhysics(Engine& engine);
void InstallPhysics(app::ModuleContext& context);

}  // namespace burrow::physics
