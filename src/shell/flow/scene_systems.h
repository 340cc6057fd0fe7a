// The UI systems of the three scenes: which panels exist, from which template, and the
// order in which they are built, started, updated and ended.
#pragma once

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

class UISystem : public BaseSystem {
 public:
  void Start() override;
  void Update() override;
  // Only the HUD and the closing game-over panel have a teardown.
  void End() override;

  BasePanel* P_MainPanel() const { return MainPanel.get(); }
  BasePanel* P_PausePanel() const { return PausePanel.get(); }
  BasePanel* P_GameOverPanel() const { return GameOverPanel.get(); }
  BasePanel* P_GameWinPanel() const { return GameWinPanel.get(); }
  BasePanel* P_GameTipsPanel() const { return GameTipsPanel.get(); }
  BasePanel* P_VictoryPanel() const { return VictoryPanel.get(); }

  // Each made by its module's maker: the HUD and the five overlays of the battle panels.
  std::unique_ptr<BasePanel> MainPanel;
  std::unique_ptr<BasePanel> PausePanel;
  std::unique_ptr<BasePanel> GameOverPanel;
  std::unique_ptr<BasePanel> GameWinPanel;
  std::unique_ptr<BasePanel> GameTipsPanel;
  std::unique_ptr<BasePanel> VictoryPanel;
};

}  // namespace burrow::shell
