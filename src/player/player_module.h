// The player's hook: the rabbit's components by type name.
#pragma once

namespace burrow {
class ComponentRegistry;
struct ModuleContext;
}  // namespace burrow

namespace burrow::player {

// EasyTouch, CameraSlider and MainCharAniEvent.
void RegisterPlayerComponents(ComponentRegistry& registry);
void InstallPlayer(ModuleContext& context);

}  // namespace burrow::player
