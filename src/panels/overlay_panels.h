// The five overlays of the battle above the HUD: pause, loss, win, victory and tips. All start
// hidden; the pause, loss and win panels come up through FadeInAndFreeze and lead back to the
// select scene. Nothing in the match shows the victory and tips panels.
#pragma once

#include "shell/panels/base_panel.h"

#include <vector>

namespace burrow::shell {
class SceneController;
}

namespace burrow::panels {

// How every overlay comes up over the match: it takes pointer input at once, fades in over
// 0.5 s of game time while the match goes on, and the match freezes (time scale 0) when the
// fade completes.
void FadeInAndFreeze(shell::BasePanel& panel);

// An overlay with a way back to the menus: hidden at start, its "CloseBtn_Inter" leaves.
class MenuReturnPanel : public shell::BasePanel {
 public:
  using shell::BasePanel::BasePanel;
  void Start() override;

  // Time scale back to 1, the music stopped, then the select scene through the loading screen.
  void LeaveToMenus();

  // Given by the battle as it builds the overlays: the entry node's controller, and every
  // overlay of the battle (this one too), whose fades a close ends.
  shell::SceneController* SceneController = nullptr;
  std::vector<shell::BasePanel*> Overlays;

 protected:
  // The children registered, the panel hidden: before its buttons.
  void StartHidden();
};

class PausePanel : public MenuReturnPanel {
 public:
  using MenuReturnPanel::MenuReturnPanel;
  void Start() override;

  // The match runs again at once; the panel stops taking taps and fades out.
  void Resume();
};

class GameOverPanel : public MenuReturnPanel {
 public:
  using MenuReturnPanel::MenuReturnPanel;
  void End() override;  // closes the battle scene: clears the UI registry
};

class GameWinPanel : public MenuReturnPanel {
 public:
  using MenuReturnPanel::MenuReturnPanel;
};

class VictoryPanel : public MenuReturnPanel {
 public:
  using MenuReturnPanel::MenuReturnPanel;
};

class GameTipsPanel : public shell::BasePanel {
 public:
  using shell::BasePanel::BasePanel;
  void Start() override;
};

}  // namespace burrow::panels
