// Plugs the native bridge into the game: the advert components for content. The bridge's
// own node is made on first use, not at start-up.
#pragma once

namespace burrow {
class ComponentRegistry;
}

namespace burrow {
struct ModuleContext;
}

namespace burrow::bridge {

// ButtonShowAD, EnableShowAD.
void RegisterBridgeComponents(ComponentRegistry& registry);
// Needs the native layer (native::InstallNative) and the preferences store in the same game.
void InstallBridge(ModuleContext& context);

}  // namespace burrow::bridge
