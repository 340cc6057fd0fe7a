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

  // Before the scene's nodes wake, so its agents find their navmesh at once. A scene that
  // declares navigation does not run without it: nobody could move, and there is no way out.
  engine.scenes().AddActivationStep([&engine, service](const std::string& scene, const ContentDocument& document) {
    const std::string path = "Scenes/" + scene;
    const bool needed = document.settings.is_object() && document.settings.contains("navigation");
    std::string why;
    if (const auto file = engine.resources().Locate(path, ".navmesh")) {
      if (service->Load(*file, needed ? &why : nullptr) || !needed) return;
      throw EngineError("its navmesh \"" + path + ".navmesh\" is refused: " + why);
    }
    service->Clear();
    if (needed) throw EngineError("its navmesh \"" + path + ".navmesh\" is missing (the build bakes it)");
  });
  engine.AddFrameStep(FramePhase::Navigation, "navigation agents",
                      [&engine, service] { service->UpdateAgents(engine.time().deltaTime()); });
}

void InstallNav(ModuleContext& context) { InstallNav(context.engine); }

}  // namespace burrow
