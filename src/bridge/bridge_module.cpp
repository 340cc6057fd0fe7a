#include "bridge/bridge_module.h"

#include "app/modules.h"
#include "bridge/android_tool.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"

namespace burrow::bridge {

void RegisterBridgeComponents(ComponentRegistry& registry) {
  registry.Register<ButtonShowAD>();
  registry.Register<EnableShowAD>();
}

void InstallBridge(app::ModuleContext& context) { RegisterBridgeComponents(context.engine.registry()); }

}  // namespace burrow::bridge
