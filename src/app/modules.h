// The platform services and game modules a running game is made of. Each module has one
// Install function that registers its components, services, frame steps and script commands;
// main() calls InstallModules once, before the first scene loads.
#pragma once

#include "app/options.h"

namespace burrow {
class Engine;
}

namespace burrow::app {

class ScriptRunner;

struct ModuleContext {
  Engine& engine;
  const Options& options;
  ScriptRunner* script;  // null without --script
};

void InstallModules(ModuleContext& context);

}  // namespace burrow::app
