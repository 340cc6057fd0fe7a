// The facades of the front end's two scenes, registered with the shell for "StartScene" and
// "SelectScene" at install.
#pragma once

#include "shell/flow/facades.h"

#include <memory>

namespace burrow::shell {
class BasePanel;
}

namespace burrow::frontend {

class StartSystem;
class SelectSystem;

class StartFacade : public shell::SceneFacade<StartFacade> {
 public:
  void Start() override;
  void Update() override;
  void End() override;

  std::shared_ptr<frontend::StartSystem> StartSystem;
};

class SelectFacade : public shell::SceneFacade<SelectFacade> {
 public:
  void Start() override;
  void Update() override;
  void End() override;

  // Raise EngineError before the first select visit.
  // The front end's panel classes: it casts them back to its own types.
  shell::BasePanel& GetSelectPanel() const;
  shell::BasePanel& GetCharTypePanel() const;

  std::shared_ptr<frontend::SelectSystem> SelectSystem;
};

}  // namespace burrow::frontend
