// What every module's install hook receives. Each module has one `Install<Name>(ModuleContext&)`
// in its own `<name>_module.h`; the game binary calls them once, in order, before the first
// scene loads. Frame steps a module adds run in that install order within their phase.
#pragma once

#include "platform/engine/screen_insets.h"

#include <filesystem>
#include <optional>

namespace burrow {

class Engine;
class ScriptCommands;

// The part of the command line the modules read.
struct ModuleOptions {
  bool headless = false;   // no window, no GL, the dummy audio driver
  bool offscreen = false;  // GL without a display
  int width = 1280;
  int height = 720;
  ScreenInsets safeArea;  // the edges a cut-out covers; a phone reports its own
  std::optional<std::filesystem::path> prefs;  // none: the player's default store
  bool stats = false;                          // report figures at exit
};

struct ModuleContext {
  Engine& engine;
  const ModuleOptions& options;
  ScriptCommands* script;  // null without --script
};

}  // namespace burrow
