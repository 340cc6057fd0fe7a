// Plugs the tween system into an engine: its service and its step at the tween phase.
#pragma once

namespace burrow {
class Engine;
}

namespace burrow::app {
struct ModuleContext;
}

namespace burrow::tween {

class TweenSystem;

// Idempotent: a second call returns the system already installed.
TweenSystem& InstallTweens(Engine& engine);
// The game binary's form.
void InstallTweens(app::ModuleContext& context);

}  // namespace burrow::tween
