// Checked access to what the front-end panels reach outside themselves.
#pragma once

#include "platform/engine/handle.h"
#include "shell/panels/base_panel.h"

#include <string>

namespace burrow {
class Engine;
class PrefsStore;
}
namespace burrow::shell {
class SceneController;
}

namespace burrow::frontend {

// The panel's scene controller; EngineError before Start took it.
shell::SceneController& Controller(shell::SceneController* controller);

// The engine's preferences store: the lock table, the chosen level, the records.
PrefsStore& Prefs(Engine& engine);

// `panel` as the front end's own class; EngineError when the select system built it as
// something else (a template without its maker).
template <class Panel>
Panel& As(shell::BasePanel& panel, const char* what) {
  auto* typed = dynamic_cast<Panel*>(&panel);
  if (!typed) throw EngineError(std::string(what) + " was not built by the front end");
  return *typed;
}

}  // namespace burrow::frontend
