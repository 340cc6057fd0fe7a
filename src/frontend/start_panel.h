// The start screen: a logo cover that fades after two seconds, the front-end music and the
// start button into the select scene.
#pragma once

#include "shell/panels/base_panel.h"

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
};

}  // namespace burrow::frontend
