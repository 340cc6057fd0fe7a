/*
 * Registers the front end with the engine: component types for templates, a maker for each panel's
 * template path, and a facade for each of its two scenes. Installing makes no panel or facade
 * itself; it hands over functions for the shell to call.
 */
#include "frontend/frontend_module.h"

#include "frontend/facades.h"
#include "platform/engine/module_context.h"
#include "frontend/guide_again_button.h"
#include "frontend/select_panels.h"
#include "frontend/start_components.h"
#include "frontend/start_panel.h"
#include "platform/engine/engine.h"
#include "shell/flow/scene_systems.h"

namespace burrow::frontend {

namespace {

// Ties a template path to a panel class; the maker moves the node handle into a new panel, which
// the caller owns.
template <class Panel>
void Maker(Engine& engine, const char* path) {
  shell::RegisterPanelMaker(engine, path, [](Handle<Node> node) { return std::make_unique<Panel>(std::move(node)); });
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
  Maker<StartPanel>(context.engine, "StartScenePanel/StartPanel");
  Maker<GameModePanel>(context.engine, "SelectScenePanel/GameModePanel");
  Maker<CharTypePanel>(context.engine, "SelectScenePanel/CharTypePanel");
  Maker<SelectPanel>(context.engine, "SelectScenePanel/SelectPanel");
  Engine& engine = context.engine;
  // The lambda holds a reference to the engine, not to `context`, so only the engine has to
  // outlive the registration.
  shell::RegisterSceneFacade(engine, "StartScene", [&engine]() -> shell::IFacade& { return StartFacade::GetInstance(engine); });
  shell::RegisterSceneFacade(engine, "SelectScene", [&engine]() -> shell::IFacade& { return SelectFacade::GetInstance(engine); });
}

}  // namespace burrow::frontend
