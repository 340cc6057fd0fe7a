#include "shell/scene_systems.h"

#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "shell/resources_factory.h"

namespace burrow::shell {

namespace {

// Instantiates `path` under `canvas` and wraps it in a Panel. Raises EngineError when the
// template cannot be built: the scene's start stops at that panel.
template <class Panel>
std::unique_ptr<Panel> BuildPanel(const std::string& path, const Handle<Node>& canvas) {
  const Handle<Node> node = ResourcesFactory::GetInstance().GetUIPanel(path, canvas.Get());
  if (!node) throw EngineError("panel template \"" + path + "\" could not be built");
  log::Info("panel {} built", path);
  return std::make_unique<Panel>(node);
}

// A panel a failed start never built fails the step that reaches it.
template <class Panel>
Panel& Use(const std::unique_ptr<Panel>& panel) {
  if (!panel) throw EngineError("panel not built: the scene's start failed before it");
  return *panel;
}

}  // namespace

// ---------------------------------------------------------------- start

void StartSystem::Start() {
  PATH = "StartScenePanel/";
  StartPanel = BuildPanel<shell::StartPanel>(PATH + "StartPanel", Canvas);
  StartPanel->Start();
}

void StartSystem::Update() { Use(StartPanel).Update(); }
void StartSystem::End() { Use(StartPanel).End(); }

// ---------------------------------------------------------------- select

void SelectSystem::Start() {
  PATH = "SelectScenePanel/";
  // All three exist before any registers its children.
  GameModePanel = BuildPanel<shell::GameModePanel>(PATH + "GameModePanel", Canvas);
  CharTypePanel = BuildPanel<shell::CharTypePanel>(PATH + "CharTypePanel", Canvas);
  SelectPanel = BuildPanel<shell::SelectPanel>(PATH + "SelectPanel", Canvas);
  GameModePanel->Start();
  CharTypePanel->Start();
  SelectPanel->Start();
}

void SelectSystem::Update() {
  Use(GameModePanel).Update();
  Use(CharTypePanel).Update();
  Use(SelectPanel).Update();
}

void SelectSystem::End() {
  Use(GameModePanel).End();
  Use(CharTypePanel).End();
  Use(SelectPanel).End();
}

// ---------------------------------------------------------------- battle

void UISystem::Start() {
  PATH = "BattleScenePanel/";
  // Each panel starts before the next is built: the HUD starts with no overlays around.
  MainPanel = BuildPanel<shell::MainPanel>(PATH + "MainPanel", Canvas);
  MainPanel->Start();
  PausePanel = BuildPanel<shell::PausePanel>(PATH + "PausePanel", Canvas);
  PausePanel->Start();
  GameOverPanel = BuildPanel<shell::GameOverPanel>(PATH + "GameOverPanel", Canvas);
  GameOverPanel->Start();
  GameWinPanel = BuildPanel<shell::GameWinPanel>(PATH + "GameWinPanel", Canvas);
  GameWinPanel->Start();
  GameTipsPanel = BuildPanel<shell::GameTipsPanel>(PATH + "GameTipsPanel", Canvas);
  GameTipsPanel->Start();
  VictoryPanel = BuildPanel<shell::VictoryPanel>(PATH + "VictoryPanel", Canvas);
  VictoryPanel->Start();
}

void UISystem::Update() {
  Use(MainPanel).Update();
  Use(PausePanel).Update();
  Use(GameOverPanel).Update();
  Use(GameWinPanel).Update();
  Use(GameTipsPanel).Update();
  Use(VictoryPanel).Update();
}

void UISystem::End() {
  Use(MainPanel).End();
  Use(GameOverPanel).End();
}

}  // namespace burrow::shell
