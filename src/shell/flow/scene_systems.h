// The UI systems of the start and select scenes: which panels exist, from which template, and
// the order in which they are built, started, updated and ended; and the panel makers.
#pragma once

#include "platform/engine/error.h"
#include "shell/flow/base_system.h"
#include "shell/panels/base_panel.h"

#include <functional>
#include <memory>
#include <string>

namespace burrow::shell {

// Which class wraps each panel template. The module that owns a panel registers a maker for
// its template path ("SelectScenePanel/SelectPanel"); a template without one is wrapped in a
// plain BasePanel (shown as the template leaves it, no buttons wired).
using PanelMaker = std::function<std::unique_ptr<BasePanel>(Handle<Node> node)>;
// Replaces an earlier maker of the same path; the running engine keeps them.
void RegisterPanelMaker(const std::string& templatePath, PanelMaker maker);

// The template `path` under `canvas`, in its registered class (a plain BasePanel without one).
// Raises EngineError when the template cannot be built: the scene's start stops at that panel.
std::unique_ptr<BasePanel> MakePanel(const std::string& path, const Handle<Node>& canvas);

// A panel a failed start never built fails the step that reaches it.
template <class Panel>
Panel& UsePanel(const std::unique_ptr<Panel>& panel) {
  if (!panel) throw EngineError("panel not built: the scene's start failed before it");
  return *panel;
}

class StartSystem : public BaseSystem {
 public:
  void Start() override;
  void Update() override;
  void End() override;

  std::unique_ptr<BasePanel> StartPanel;
};

class SelectSystem : public BaseSystem {
 public:
  void Start() override;
  void Update() override;
  void End() override;

  BasePanel* P_CharTypePanel() const { return CharTypePanel.get(); }
  BasePanel* P_SelectPanel() const { return SelectPanel.get(); }

  std::unique_ptr<BasePanel> GameModePanel;
  std::unique_ptr<BasePanel> CharTypePanel;
  std::unique_ptr<BasePanel> SelectPanel;
};

}  // namespace burrow::shell
