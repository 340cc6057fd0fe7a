/*
 * Wires physics into an engine: adds the world as a service, registers the collider types for
 * content and has the physics phase of the frame run the world's Step().
 */
#include "platform/physics/physics_module.h"

#include "platform/engine/engine.h"
#include "platform/engine/module_context.h"
#include "platform/physics/physics.h"

namespace burrow::physics {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<MeshCollider>();
}

PhysicsWorld& InstallPhysics(Engine& engine) {
  // Returning early also keeps a second call from adding another frame step, which would step the
  // world twice.
  if (PhysicsWorld* installed = engine.TryService<PhysicsWorld>()) return *installed;
  PhysicsWorld& world = engine.AddService(std::make_shared<PhysicsWorld>());
  RegisterPhysicsComponents(engine.registry());
  engine.AddFrameStep(FramePhase::Physics, "physics", [&world] { world.Step(); });
  return world;
}

void InstallPhysics(ModuleContext& context) { InstallPhysics(context.engine); }

}  // namespace burrow::physics
