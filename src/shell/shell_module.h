// Plugs the application shell into the game: its components.
#pragma once

namespace burrow {
class ComponentRegistry;
}

namespace burrow {
struct ModuleContext;
}

namespace burrow::shell {

// GameMain, AudioManager, UIWidgetTool, TimerCallBackSystem, UIBehaviours,
// AsyncProgressBar.
void RegisterShellComponents(ComponentRegistry& registry);

// Registers the components. Needs InstallAudio, InstallUi (and the tween system, which
// installs itself on first use) in the same game.
void InstallShell(ModuleContext& context);

}  // namespace burrow::shell
