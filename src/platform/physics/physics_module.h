// Plugs physics into an engine.
#pragma once

namespace burrow {
class ComponentRegistry;
class Engine;
struct ModuleContext;
}  // namespace burrow

namespace burrow::physics {

class PhysicsWorld;

// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider as content components.
void RegisterPhysicsComponents(ComponentRegistry& registry);

// Adds the PhysicsWorld service, the collider components and the "physics" step at the
// physics phase. Idempotent: a second call returns the world already installed.
PhysicsWorld& InstallPhysics(Engine& engine);
void InstallPhysics(ModuleContext& context);

}  // namespace burrow::physics
