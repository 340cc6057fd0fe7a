#include "shell/shell_module.h"

#include "app/modules.h"
#include "platform/engine/engine.h"
#include "shell/async_progress_bar.h"
#include "shell/audio_manager.h"
#include "shell/game_main.h"
#include "shell/timer_call_back_system.h"
#include "shell/ui_behaviours.h"
#include "shell/ui_widget_tool.h"

namespace burrow::shell {

void RegisterShellComponents(ComponentRegistry& registry) {
  registry.Register<GameMain>();
  registry.Register<AudioManager>();
  registry.Register<UIWidgetTool>();
  registry.Register<TimerCallBackSystem>();
  registry.Register<UIBehaviours>();
  registry.Register<AsyncProgressBar>();
}

void InstallShell(app::ModuleContext& context) {
  RegisterShellComponents(context.engine.registry());
}

}  // namespace burrow::shell
