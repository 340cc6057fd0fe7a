// Plugs animation into an engine.
#pragma once

namespace burrow {

class Engine;
struct ModuleContext;

// Registers the Animator content component, the animation library and system services and
// the "animation" frame step at FramePhase::Animation. Idempotent.
void InstallAnim(Engine& engine);
void InstallAnim(ModuleContext& context);

}  // namespace burrow
