/*
 * Makes the battle's panels and components known to the engine: four component types go into its
 * registry, and six panel classes get a maker under a path. CoachMarks and HintEdgeGuide are added
 * in code and are not registered here.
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

// The name "PausePanel" gives the key "BattleScenePanel/PausePanel". Name and class are paired by
// hand at each call, so a mismatch would compile and build the wrong panel.
template <class Panel>
void Maker(Engine& engine, const char* name) {
  shell::RegisterPanelMaker(engine, std::string("BattleScenePanel/") + name,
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
  Maker<MainPanel>(context.engine, "MainPanel");
  Maker<PausePanel>(context.engine, "PausePanel");
  Maker<GameOverPanel>(context.engine, "GameOverPanel");
  Maker<GameWinPanel>(context.engine, "GameWinPanel");
  Maker<GameTipsPanel>(context.engine, "GameTipsPanel");
  Maker<VictoryPanel>(context.engine, "VictoryPanel");
}

}  // namespace burrow::panels
