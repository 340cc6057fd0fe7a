/*
 * Connects the battle panels to the engine: InstallPanels registers the components with the
 * engine's registry, then one maker for each panel template. A maker only stores how to build its
 * panel; the panel itself is made when the maker is called with a node.
 */
#include "panels/panels_module.h"

#include "platform/engine/module_context.h"
#include "panels/count_down.h"
#include "panels/countdown_urgency.h"
#include "panels/main_panel.h"
#include "panels/overlay_panels.h"
#include "panels/time_line_sign.h"
#include "panels/tip_line_backdrop.h"
#include "platform/engine/engine.h"
#include "shell/flow/scene_systems.h"

namespace burrow::panels {
namespace {

template <class Panel>
void Maker(const char* name) {
  // "MainPanel" becomes the key "BattleScenePanel/MainPanel". The caller of the maker owns the new
  // panel.
  shell::RegisterPanelMaker(std::string("BattleScenePanel/") + name,
                            [](Handle<Node> node) { return std::make_unique<Panel>(std::move(node)); });
}

}  // namespace

void RegisterPanelsComponents(ComponentRegistry& registry) {
  registry.Register<CountDown>();
  registry.Register<CountdownUrgency>();
  registry.Register<TimeLineSign>();
  registry.Register<TipLineBackdrop>();
}

void InstallPanels(ModuleContext& context) {
  RegisterPanelsComponents(context.engine.registry());
  Maker<MainPanel>("MainPanel");
  Maker<PausePanel>("PausePanel");
  Maker<GameOverPanel>("GameOverPanel");
  Maker<GameWinPanel>("GameWinPanel");
  Maker<GameTipsPanel>("GameTipsPanel");
  Maker<VictoryPanel>("VictoryPanel");
}

}  // namespace burrow::panels
