// The platform services and game modules a running game is made of. Each module has one
// Install function that registers its components, services, frame steps and script commands;
// main() calls InstallModules once, before the first scene loads.
#pragma once

#include "platform/engine/module_context.h"

namespace burrow::app {

void InstallModules(ModuleContext& context);

}  // namespace burrow::app
