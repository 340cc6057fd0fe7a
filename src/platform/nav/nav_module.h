// Plugs navigation into an engine.
#pragma once

namespace burrow {

class Engine;
struct ModuleContext;

// Registers NavMeshAgent and NavGeometry, adds the NavMesh service, loads each scene's
// navmesh when the scene loads, and runs the agents at FramePhase::Navigation.
void InstallNav(Engine& engine);
void InstallNav(ModuleContext& context);

}  // namespace burrow
