/*
 * Each facade makes its scene's system in Start, on the scene controller's engine, and passes
 * Update and End on to it. Start therefore has to come first: until then the pointer is null and
 * Existing raises an error.
 */
#include "frontend/facades.h"

#include "frontend/scene_systems.h"
#include "shell/flow/scene_controller.h"

namespace burrow::frontend {

using shell::BasePanel;
using shell::Existing;

// ---------------------------------------------------------------- start

void StartFacade::Start() {
  // The type is written with its namespace because the member of the same name hides it here. Each
  // Start replaces the previous system.
  StartSystem = std::make_shared<frontend::StartSystem>(Existing(SceneController, "the scene controller").engine());
  StartSystem->Start();
}
void StartFacade::Update() { Existing(StartSystem.get(), "the start system").Update(); }
void StartFacade::End() { Existing(StartSystem.get(), "the start system").End(); }

// ---------------------------------------------------------------- select

void SelectFacade::Start() {
  SelectSystem = std::make_shared<frontend::SelectSystem>(Existing(SceneController, "the scene controller").engine());
  SelectSystem->Start();
}
void SelectFacade::Update() { Existing(SelectSystem.get(), "the select system").Update(); }
// The pointer is kept after End, so the panel getters still reach the last system.
void SelectFacade::End() { Existing(SelectSystem.get(), "the select system").End(); }

// Checks twice, so the error tells a missing system from a missing panel.
BasePanel& SelectFacade::GetSelectPanel() const {
  return Existing(Existing(SelectSystem.get(), "the select system").P_SelectPanel(), "the character panel");
}
BasePanel& SelectFacade::GetCharTypePanel() const {
  return Existing(Existing(SelectSystem.get(), "the select system").P_CharTypePanel(), "the character-type panel");
}

}  // namespace burrow::frontend
