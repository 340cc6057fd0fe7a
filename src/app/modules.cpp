#include "app/modules.h"

#include "battle/battle_module.h"
#include "match/match_module.h"
#include "opponent/opponent_module.h"
#include "panels/panels_module.h"
#include "player/player_module.h"
#include "bridge/bridge_module.h"
#include "platform/anim/anim_module.h"
#include "platform/audio/audio_module.h"
#include "platform/bundles/bundles_module.h"
#include "platform/engine/engine.h"
#include "platform/input/input_module.h"
#include "platform/render/render_module.h"
#include "platform/native/native.h"
#include "platform/native/native_module.h"
#include "platform/nav/nav_module.h"
#include "platform/physics/physics_module.h"
#include "platform/prefs/prefs_module.h"
#include "platform/timeline/timeline_module.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_system.h"
#include "preview/preview_module.h"
#include "shell/shell_module.h"
#include "frontend/frontend_module.h"

namespace burrow::app {

void InstallModules(ModuleContext& context) {
  InstallInput(context);
  InstallUi(context);  // after input: the UI's event system reads it
  InstallRender(context);  // after the UI: draws the list the UI built this frame
  physics::InstallPhysics(context);  // before any content: scenes carry colliders
  InstallPrefs(context);
  InstallAudio(context);  // the dummy driver with --headless
  InstallBundles(context);
  shell::InstallShell(context);  // after audio and UI: its content uses their components
  tween::InstallTween(context);
  timeline::InstallTimeline(context);
  native::InstallNative(context);
  // A phone reports its cut-out through the native layer; the UI lays out around it.
  native::OnSafeArea(context.engine, [&ui = context.engine.Service<UiSystem>()](const ScreenInsets& insets) {
    ui.SetSafeArea(insets);
  });
  frontend::InstallFrontend(context);  // after the shell: the makers of its start and select panels
  match::InstallMatch(context);
  battle::InstallBattle(context);  // the battle scene's facade, its preloads and script commands
  opponent::InstallOpponent(context);
  panels::InstallPanels(context);  // the HUD and the battle's overlays, as the makers of their templates
  player::InstallPlayer(context);  // the rabbit's components
  InstallNav(context);
  InstallAnim(context);
  bridge::InstallBridge(context);  // advert components; the bridge node is made on first use
  preview::InstallPreview(context);
}

}  // namespace burrow::app
