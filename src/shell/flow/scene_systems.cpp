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

// Instantiates `path` under `canvas`.
Handle<Node> Instantiate(const std::string& path, const Handle<Node>& canvas) {
  const Handle<Node> node = ResourcesFactory::GetInstance().GetUIPanel(path, canvas.Get());
  if (!node) throw EngineError("panel template \"" + path + "\" could not be built");
  log::Info("panel {} built", path);
  return node;
}

}  // namespace

std::unique_ptr<BasePanel> MakePanel(const std::string& path, const Handle<Node>& canvas) {
  const Handle<Node> node = Instantiate(path, canvas);
  const auto maker = PanelMakers().find(path);
  if (maker == PanelMakers().end() || !maker->second) return std::make_unique<BasePanel>(node);
  std::unique_ptr<BasePanel> panel = maker->second(node);
  if (!panel) throw EngineError("the maker of panel \"" + path + "\" made nothing");
  return panel;
}

void RegisterPanelMaker(const std::string& templatePath, PanelMaker maker) {
  PanelMakers()[templatePath] = std::move(maker);
}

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
  UsePanel(SelectPanel).End();
}

}  // namespace burrow::shell
