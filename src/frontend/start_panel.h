// The start screen: a logo cover that fades after two seconds, the front-end music, the
// start button into the select scene and the records panel.
#pragma once

#include "frontend/records_panel.h"
#include "shell/panels/base_panel.h"

#include <memory>

namespace burrow::shell {
class SceneController;
}

namespace burrow::frontend {

class StartPanel : public shell::BasePanel {
 public:
  using BasePanel::BasePanel;
  void Start() override;
  void End() override;  // closes the scene: clears the UI registry

  shell::SceneController* SceneController = nullptr;
  Handle<burrow::Node> LogoBg_Inter;
  std::unique_ptr<RecordsPanel> Records;  // null when the template has no "RecordsPanel"
};

}  // namespace burrow::frontend
