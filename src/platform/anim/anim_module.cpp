#include "platform/anim/anim_module.h"

#include "platform/anim/animation_library.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/module_context.h"

namespace burrow {

void InstallAnim(Engine& engine) {
  if (engine.TryService<AnimationSystem>()) return;  // installed already
  engine.registry().Register<Animator>();
  engine.AddService(std::make_shared<AnimationLibrary>(engine.resources()));
  auto system = std::make_shared<AnimationSystem>();
  engine.AddService(system);
  // Scaled time: animation stops with the clock (a won match freezes the rabbit too).
  engine.AddFrameStep(FramePhase::Animation, "animation",
                      [&engine, system = system.get()] { system->Step(engine.time().deltaTime()); });
}

void InstallAnim(ModuleContext& context) { InstallAnim(context.engine); }

}  // namespace burrow
