// Plugs timelines into an engine: the PlayableDirector content component and the director
// system's step at the animation phase.
#pragma once

namespace burrow {
class Engine;
struct ModuleContext;
}  // namespace burrow

namespace burrow::timeline {

// Idempotent.
void InstallTimeline(Engine& engine);
// The game binary's form.
void InstallTimeline(ModuleContext& context);

}  // namespace burrow::timeline
