#include "shell/flow/scene_systems.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "shell/services/resources_factory.h"

#include <map>

namespace burrow::shell {

namespace {

// Held by the engine: a new engine knows no makers until its modules install theirs.
struct PanelMakerTable {
  std::map<std::string, PanelMaker> makers;
};

std::map<std::string, PanelMaker>& PanelMakers(Engine& engine) { return engine.State<PanelMakerTable>().makers; }

// Instantiates `path` under `canvas`. A damaged panel raises, naming the file: the scene that
// needs it cannot start.
Handle<Node> Instantiate(const std::string& path, const Handle<Node>& canvas) {
  const Handle<Node> node = ResourcesFactory::GetInstance(canvas->world().engine()).RequireUIPanel(path, canvas.Get());
  log::Info("panel {} built", path);
  return node;
}

}  // namespace

std::unique_ptr<BasePanel> MakePanel(const std::string& path, const Handle<Node>& canvas) {
  const Handle<Node> node = Instantiate(path, canvas);
  const auto& makers = PanelMakers(node->world().engine());
  const auto maker = makers.find(path);
  if (maker == makers.end() || !maker->second) return std::make_unique<BasePanel>(node);
  std::unique_ptr<BasePanel> panel = maker->second(node);
  if (!panel) throw EngineError("the maker of panel \"" + path + "\" made nothing");
  return panel;
}

void RegisterPanelMaker(Engine& engine, const std::string& templatePath, PanelMaker maker) {
  PanelMakers(engine)[templatePath] = std::move(maker);
}

}  // namespace burrow::shell
