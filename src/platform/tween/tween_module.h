// Plugs the tween system into an engine: its service and its step at the tween phase.
#pragma once

namespace burrow {
class Engine;
struct ModuleContext;
}  // namespace burrow

namespace burrow::tween {

class TweenSystem;

// Idempotent: a second call returns the system already installed.
TweenSystem& InstallTween(Engine& engine);
// The game binary's form.
void InstallTween(ModuleContext& context);

}  // namespace burrow::tween
