/*
 * Makes the shell's component types known to the engine. InstallShell takes the registry out of
 * the module context and hands it to RegisterShellComponents, which needs nothing else from the
 * context. Only types are registered here; no node or component instance is created by either
 * function.
 */
#include "shell/shell_module.h"

#include "platform/engine/module_context.h"
#include "platform/engine/engine.h"
#include "shell/loading/async_progress_bar.h"
#include "shell/services/audio_manager.h"
#include "shell/services/captions.h"
#include "shell/flow/game_main.h"
#include "shell/services/timer_call_back_system.h"
#include "shell/panels/ui_behaviours.h"
#include "shell/panels/settings_panel.h"
#include "shell/panels/ui_widget_tool.h"

namespace burrow::shell {

void RegisterShellComponents(ComponentRegistry& registry) {
  registry.Register<GameMain>();
  registry.Register<AudioManager>();
  registry.Register<UIWidgetTool>();
  registry.Register<TimerCallBackSystem>();
  registry.Register<UIBehaviours>();
  registry.Register<AsyncProgressBar>();
  registry.Register<CaptionBar>();
  registry.Register<SettingsPanel>();
  registry.Register<SettingsGear>();
}

void InstallShell(ModuleContext& context) {
  RegisterShellComponents(context.engine.registry());
}

}  // namespace burrow::shell
