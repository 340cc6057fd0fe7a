// Plugs the front end into the game: the start and select panels (as the makers of their
// templates) and the components its templates carry.
#pragma once

namespace burrow {
class ComponentRegistry;
}

namespace burrow {
struct ModuleContext;
}

namespace burrow::frontend {

// StartSceneEasyTouch, YinSi, TipsPanel, DynamicBtn.
void RegisterFrontendComponents(ComponentRegistry& registry);
// The panel makers of "StartScenePanel/StartPanel" and "SelectScenePanel/GameModePanel",
// ".../CharTypePanel", ".../SelectPanel"; the components. Needs the shell, the preferences
// store and the native layer in the same game.
void InstallFrontend(ModuleContext& context);

}  // namespace burrow::frontend
