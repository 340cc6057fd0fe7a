/*
 * Enters the player's component types in the engine's registry, which InstallPlayer takes from the
 * module context.
 */
#include "player/player_module.h"

#include "platform/engine/module_context.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "player/camera_slider.h"
#include "player/easy_touch.h"
#include "player/main_char_ani_event.h"
#include "player/trigger.h"

namespace burrow::player {

void RegisterPlayerComponents(ComponentRegistry& registry) {
  registry.Register<EasyTouch>();
  registry.Register<CameraSlider>();
  registry.Register<MainCharAniEvent>();
  registry.Register<Trigger>();  // trigger zones the scene places
}

// Registration is all that happens here: no node is made and no component is added.
void InstallPlayer(ModuleContext& context) {
  RegisterPlayerComponents(context.engine.registry());
}

}  // namespace burrow::player
