// The UI systems of the start and select scenes: which panels exist, from which template, and
// the order in which they are built, started, updated and ended.
#pragma once

#include "shell/flow/base_system.h"
#include "shell/panels/base_panel.h"

#include <memory>

namespace burrow::frontend {

class StartSystem : public shell::BaseSystem {
 public:
  using BaseSystem::BaseSystem;
  void Start() override;
  void Update() override;
  void End() override;

  std::unique_ptr<shell::BasePanel> StartPanel;
};

class SelectSystem : public shell::BaseSystem {
 public:
  using BaseSystem::BaseSystem;
  void Start() override;
  void Update() override;
  void End() override;

  shell::BasePanel* P_CharTypePanel() const { return CharTypePanel.get(); }
  shell::BasePanel* P_SelectPanel() const { return SelectPanel.get(); }

  std::unique_ptr<shell::BasePanel> GameModePanel;
  std::unique_ptr<shell::BasePanel> CharTypePanel;
  std::unique_ptr<shell::BasePanel> SelectPanel;
};

}  // namespace burrow::frontend
