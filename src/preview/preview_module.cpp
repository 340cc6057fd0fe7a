/*
 * Adds the two preview component types to the engine's registry and does nothing more; the
 * character control looks up input and UI services itself, frame by frame.
 */
#include "preview/preview_module.h"

#include "platform/engine/module_context.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "preview/select_scene_bg_wall_rot.h"
#include "preview/slider_screen_main_char_rotate.h"

namespace burrow::preview {

void RegisterPreviewComponents(ComponentRegistry& registry) {
  registry.Register<SliderScreenMainCharRotate>();
  registry.Register<SelectSceneBgWallRot>();
}

void InstallPreview(ModuleContext& context) { RegisterPreviewComponents(context.engine.registry()); }

}  // namespace burrow::preview
