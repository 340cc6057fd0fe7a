// The panel makers: which class wraps each panel template, and the one door every scene's UI
// system builds its panels through.
#pragma once

#include "platform/engine/error.h"
#include "shell/panels/base_panel.h"

#include <functional>
#include <memory>
#include <string>

namespace burrow {
class Engine;
}

namespace burrow::shell {

// Which class wraps each panel template. The module that owns a panel registers a maker for
// its template path ("SelectScenePanel/SelectPanel"); a template without one is wrapped in a
// plain BasePanel (shown as the template leaves it, no buttons wired).
using PanelMaker = std::function<std::unique_ptr<BasePanel>(Handle<Node> node)>;
// Replaces an earlier maker of the same path; `engine` keeps them.
void RegisterPanelMaker(Engine& engine, const std::string& templatePath, PanelMaker maker);

// The template `path` under `canvas`, in its registered class (a plain BasePanel without one).
// Raises EngineError when the template cannot be built: the scene's start stops at that panel.
std::unique_ptr<BasePanel> MakePanel(const std::string& path, const Handle<Node>& canvas);

// A panel a failed start never built fails the step that reaches it.
template <class Panel>
Panel& UsePanel(const std::unique_ptr<Panel>& panel) {
  if (!panel) throw EngineError("panel not built: the scene's start failed before it");
  return *panel;
}

}  // namespace burrow::shell
