// One headless engine with every module the game installs, for harnesses that drive the real
// components: made once per process, preferences in the scratch folder.
#pragma once

#include "../fuzz_support.h"
#include "app/modules.h"
#include "app/options.h"
#include "platform/engine/module_context.h"
#include "app/script.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

#include <memory>

namespace burrow::fuzzing {

struct GameEngine {
  explicit GameEngine(std::filesystem::path content, ScriptCommands* script = nullptr)
      : engine(EngineConfig{std::move(content), 1.0 / 60.0, 1}) {
    log::SetConsoleEnabled(false);
    options.headless = true;
    options.prefs = Scratch() / "prefs.db";
    ModuleContext context{engine, options, script};
    app::InstallModules(context);
  }
  app::Options options;
  Engine engine;
};

// The content root of the build (the game's own scenes and templates).
inline std::filesystem::path GameContent() { return BURROW_CONTENT_DIR; }

}  // namespace burrow::fuzzing
