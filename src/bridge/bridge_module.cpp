/*
 * Adds the two advert components to the engine's component registry; installing the bridge does
 * nothing beyond this, so it creates no bridge object.
 */
#include "bridge/bridge_module.h"

#include "platform/engine/module_context.h"
#include "bridge/android_tool.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"

namespace burrow::bridge {

void RegisterBridgeComponents(ComponentRegistry& registry) {
  registry.Register<ButtonShowAD>();
  registry.Register<EnableShowAD>();
}

void InstallBridge(ModuleContext& context) { RegisterBridgeComponents(context.engine.registry()); }

}  // namespace burrow::bridge
