#include "app/modules.h"

#include "platform/engine/engine.h"

namespace burrow::app {

void InstallModules(ModuleContext& /*context*/) {}

}  // namespace burrow::app
