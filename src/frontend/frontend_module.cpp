#include "frontend/frontend_module.h"

#include "platform/engine/module_context.h"
#include "frontend/guide_again_button.h"
#include "frontend/select_panels.h"
#include "frontend/start_components.h"
#include "frontend/start_panel.h"
#include "platform/engine/engine.h"
#include "shell/flow/scene_systems.h"

namespace burrow::frontend {

namespace {

template <class Panel>
void Maker(const char* path) {
  shell::RegisterPanelMaker(path, [](Handle<Node> node) { return std::make_unique<Panel>(std::move(node)); });
}

}  // namespace

void RegisterFrontendComponents(ComponentRegistry& registry) {
  registry.Register<StartSceneEasyTouch>();
  registry.Register<YinSi>();
  registry.Register<TipsPanel>();
  registry.Register<DynamicBtn>();
  registry.Register<GuideAgainButton>();
}

void InstallFrontend(ModuleContext& context) {
  RegisterFrontendComponents(context.engine.registry());
  Maker<StartPanel>("StartScenePanel/StartPanel");
  Maker<GameModePanel>("SelectScenePanel/GameModePanel");
  Maker<CharTypePanel>("SelectScenePanel/CharTypePanel");
  Maker<SelectPanel>("SelectScenePanel/SelectPanel");
}

}  // namespace burrow::frontend
