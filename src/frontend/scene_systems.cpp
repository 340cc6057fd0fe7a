/*
 * Builds the panels of the start and select scenes under the canvas and passes Start, Update and
 * End on to them in a fixed order. Start must run first, since it creates the panels the other two
 * reach through UsePanel.
 */
#include "frontend/scene_systems.h"

#include "shell/flow/scene_systems.h"

namespace burrow::frontend {

using shell::MakePanel;
using shell::UsePanel;

// ---------------------------------------------------------------- start

void StartSystem::Start() {
  PATH = "StartScenePanel/";
  StartPanel = MakePanel(PATH + "StartPanel", Canvas);
  StartPanel->Start();
}

void StartSystem::Update() { UsePanel(StartPanel).Update(); }
void StartSystem::End() { UsePanel(StartPanel).End(); }

// ---------------------------------------------------------------- select

void SelectSystem::Start() {
  PATH = "SelectScenePanel/";
  // All three exist before any registers its children.
  GameModePanel = MakePanel(PATH + "GameModePanel", Canvas);
  CharTypePanel = MakePanel(PATH + "CharTypePanel", Canvas);
  SelectPanel = MakePanel(PATH + "SelectPanel", Canvas);
  // The second and third panels hide themselves in their Start, which leaves the mode choice as
  // the first stage.
  GameModePanel->Start();
  CharTypePanel->Start();
  SelectPanel->Start();
}

void SelectSystem::Update() {
  UsePanel(GameModePanel).Update();
  UsePanel(CharTypePanel).Update();
  UsePanel(SelectPanel).Update();
}

void SelectSystem::End() {
  UsePanel(GameModePanel).End();
  UsePanel(CharTypePanel).End();
  // Last, because this End clears the UI registry.
  UsePanel(SelectPanel).End();
}

}  // namespace burrow::frontend
