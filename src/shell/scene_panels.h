// First versions of the ten panels of the three scenes: what the scene flow needs of each
// (hidden at start or not, the closing panel's registry clear, the buttons that switch
// scenes). Their full behaviour comes with the front-end, HUD and result-panel modules.
#pragma once

#include "shell/base_panel.h"

#include <functional>
#include <string>

namespace burrow {
class Text;
class Button;
}  // namespace burrow

namespace burrow::shell {

class SceneController;

// Clears the whole UI registry: the End of each scene's closing panel.
void ClearUIRegistry();

class StartPanel : public BasePanel {
 public:
  using BasePanel::BasePanel;
  void Start() override;
  void End() override;  // closes the scene

  shell::SceneController* SceneController = nullptr;
  Handle<burrow::Node> LogoBg_Inter;
};

class GameModePanel : public BasePanel {
 public:
  using BasePanel::BasePanel;
  void Start() override;
};

class CharTypePanel : public BasePanel {
 public:
  using BasePanel::BasePanel;
  void Start() override;  // hidden at start
};

class SelectPanel : public BasePanel {
 public:
  using BasePanel::BasePanel;
  void Start() override;  // hidden at start
  void End() override;    // closes the scene, stops the music

  shell::SceneController* SceneController = nullptr;
};

// The battle HUD as the facade's accessors read it.
class MainPanel : public BasePanel {
 public:
  using BasePanel::BasePanel;
  void End() override;  // drops the static tip handler

  // Set by the opponent at its creation, emptied by End.
  static inline std::function<void()> TipMsgCallBack;

  Handle<Text> CountDown;
  Handle<Button> OpenDoorBtn;
  Handle<Button> CloseDoorBtn;
  std::string DoorName;
  Handle<Text> TipMessage;
  Handle<burrow::Node> BecomeObj;
  Handle<burrow::Node> TipLight;
};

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
