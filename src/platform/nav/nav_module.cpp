/*
 * Joins navigation to the engine's startup, scene loading and frame loop. One NavMesh service is
 * shared by a handler that replaces its mesh on each scene load and a frame step that moves the
 * agents over whatever mesh is loaded.
 */
#include "platform/engine/engine.h"
#include "platform/engine/module_context.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/nav/nav.h"
#include "platform/nav/nav_module.h"

namespace burrow {

void InstallNav(Engine& engine) {
  engine.registry().Register<NavMeshAgent>();
  engine.registry().Register<NavGeometry>();
  auto service = std::make_shared<NavMesh>();
  engine.AddService<NavMesh>(service);

  // Before the scene's nodes wake, so its agents find their navmesh at once.
  engine.scenes().AddLoadedHandler([&engine, service](Scene& scene, const ContentDocument& document) {
    const std::string path = "Scenes/" + scene.name();
    if (const auto file = engine.resources().Locate(path, ".navmesh")) {
      service->Load(*file);
      return;
    }
    // Without a navmesh file the previous scene's mesh must go, or agents would walk on it here. A
    // scene without navigation settings ends up meshless with no error.
    service->Clear();
    if (document.settings.is_object() && document.settings.contains("navigation"))
      log::Error("cannot load navmesh \"{}.navmesh\": the file is missing (the build bakes it)", path);
  });
  engine.AddFrameStep(FramePhase::Navigation, "navigation agents",
                      [&engine, service] { service->UpdateAgents(engine.time().deltaTime()); });
}

void InstallNav(ModuleContext& context) { InstallNav(context.engine); }

}  // namespace burrow
