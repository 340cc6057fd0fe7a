// Plugs the select scene's preview controls into the game: SliderScreenMainCharRotate and
// SelectSceneBgWallRot for content.
#pragma once

namespace burrow {
class ComponentRegistry;
}

namespace burrow {
struct ModuleContext;
}

namespace burrow::preview {

void RegisterPreviewComponents(ComponentRegistry& registry);
// Needs InstallInput and InstallUi in the same game (touches and the over-UI test).
void InstallPreview(ModuleContext& context);

}  // namespace burrow::preview
