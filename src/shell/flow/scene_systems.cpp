#include "shell/flow/scene_systems.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "shell/services/resources_factory.h"

#include <map>

namespace burrow::shell {

namespace {

// Held by the running engine: a new engine knows no makers until its modules install theirs.
struct PanelMakerTable {
  std::map<std::string, PanelMaker> makers;
};

std::map<std::string, PanelMaker>& PanelMakers() { return Engine::Current().State<PanelMakerTable>().makers; }

// Instantiates `path` under `canvas`. Raises EngineError when the template cannot be built:
// the scene's start stops at that panel.
Handle<Node> Instantiate(const std::string& path, const Handle<Node>& canvas) {
  const Handle<Node> node = ResourcesFactory::GetInstance().GetUIPanel(path, canvas.Get());
  if (!node) throw EngineError("panel template \"" + path + "\" could not be built");
  log::Info("panel {} built", path);
  return node;
}

// The panel in its registered class, a plain BasePanel without one.
std::unique_ptr<BasePanel> MakePanel(const std::string& path, const Handle<Node>& canvas) {
  const Handle<Node> node = Instantiate(path, canvas);
  const auto maker = PanelMakers().find(path);
  if (maker == PanelMakers().end() || !maker->second) return std::make_unique<BasePanel>(node);
  std::unique_ptr<BasePanel> panel = maker->second(node);
  if (!panel) throw EngineError("the maker of panel \"" + path + "\" made nothing");
  return panel;
}

// A panel a failed start never built fails the step that reaches it.
template <class Panel>
Panel& Use(const std::unique_ptr<Panel>& panel) {
  if (!panel) throw EngineError("panel not built: the scene's start failed before it");
  return *panel;
}

}  // namespace

void RegisterPanelMaker(const std::string& templatePath, PanelMaker maker) {
  PanelMakers()[templatePath] = std::move(maker);
}

// ---------------------------------------------------------------- start

void StartSystem::Start() {
  PATH = "StartScenePanel/";
  StartPanel = MakePanel(PATH + "StartPanel", Canvas);
  StartPanel->Start();
}

void StartSystem::Update() { Use(StartPanel).Update(); }
void StartSystem::End() { Use(StartPanel).End(); }

// ---------------------------------------------------------------- select

void SelectSystem::Start() {
  PATH = "SelectScenePanel/";
  // All three exist before any registers its children.
  GameModePanel = MakePanel(PATH + "GameModePanel", Canvas);
  CharTypePanel = MakePanel(PATH + "CharTypePanel", Canvas);
  SelectPanel = MakePanel(PATH + "SelectPanel", Canvas);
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
  const std::pair<std::unique_ptr<BasePanel>*, const char*> roster[] = {
      {&MainPanel, "MainPanel"},         {&PausePanel, "PausePanel"},       {&GameOverPanel, "GameOverPanel"},
      {&GameWinPanel, "GameWinPanel"},   {&GameTipsPanel, "GameTipsPanel"}, {&VictoryPanel, "VictoryPanel"}};
  for (const auto& [panel, name] : roster) {
    *panel = MakePanel(PATH + name, Canvas);
    (*panel)->Start();
  }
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
