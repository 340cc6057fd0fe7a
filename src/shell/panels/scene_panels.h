// First versions of the battle's panels: what the scene flow needs of each (hidden at start
// or not, the closing panel's registry clear). Their full behaviour comes with the HUD and
// result-panel modules. The start and select panels belong to the front end.
#pragma once

#include "shell/panels/base_panel.h"

namespace burrow::shell {

// Clears the whole UI registry: the End of each scene's closing panel.
void ClearUIRegistry();

// The battle's overlays: hidden at start.
class OverlayPanel : public BasePanel {
 public:
  using BasePanel::BasePanel;
  void Start() override;
};

class PausePanel : public OverlayPanel {
 public:
  using OverlayPanel::OverlayPanel;
};

class GameOverPanel : public OverlayPanel {
 public:
  using OverlayPanel::OverlayPanel;
  void End() override;  // closes the battle scene
};

class GameWinPanel : public OverlayPanel {
 public:
  using OverlayPanel::OverlayPanel;
};

class GameTipsPanel : public OverlayPanel {
 public:
  using OverlayPanel::OverlayPanel;
};

class VictoryPanel : public OverlayPanel {
 public:
  using OverlayPanel::OverlayPanel;
};

}  // namespace burrow::shell
