#include "panels/overlay_panels.h"

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "shell/services/audio_manager.h"
#include "shell/flow/scene_controller.h"
#include "shell/panels/scene_panels.h"
#include "shell/flow/scenes.h"

namespace burrow::panels {
namespace {

constexpr float kFadeSeconds = 0.5f;

CanvasGroup& Group(const shell::BasePanel& panel) {
  if (!panel.CanvasGroup) throw EngineError("battle panel without a canvas group on its root");
  return *panel.CanvasGroup;
}

// An overlay still fading in would freeze the game when its fade completes, over the loading
// screen or the menus: a close tapped during the fade ends those fades without completion.
void StopOverlayFades(const std::vector<shell::BasePanel*>& overlays) {
  tween::TweenSystem& tweens = tween::TweenSystem::Of(Engine::Current());
  for (const shell::BasePanel* overlay : overlays)
    if (overlay && overlay->CanvasGroup) tweens.Kill(*overlay->CanvasGroup);
}

}  // namespace

void FadeInAndFreeze(shell::BasePanel& panel) {
  burrow::CanvasGroup& group = Group(panel);
  group.SetBlocksRaycasts(true);
  tween::Fade(group, 1.0f, kFadeSeconds, [] { Engine::Current().time().SetTimeScale(0.0f); });
}

void MenuReturnPanel::StartHidden() {
  BasePanel::Start();
  Hide();
}

void MenuReturnPanel::Start() {
  StartHidden();
  AddBtnOnClick("CloseBtn_Inter", [this] { LeaveToMenus(); });
}

void MenuReturnPanel::LeaveToMenus() {
  if (!SceneController) throw EngineError("battle panel without a scene controller");
  // A second tap while the select scene loads: that switch is already on its way.
  if (SceneController->StartCount == 0) return;
  StopOverlayFades(Overlays);
  Engine::Current().time().SetTimeScale(1.0f);
  shell::AudioManager::GetInstance()->StopMusic();
  SceneController->SetScene(std::make_shared<shell::SelectScene>(*SceneController), true);
}

void PausePanel::Start() {
  StartHidden();
  AddBtnOnClick("ContinueBtn_Inter", [this] { Resume(); });
  AddBtnOnClick("CloseBtn_Inter", [this] { LeaveToMenus(); });
}

void PausePanel::Resume() {
  // First: the fade runs on game time.
  Engine::Current().time().SetTimeScale(1.0f);
  burrow::CanvasGroup& group = Group(*this);
  group.SetBlocksRaycasts(false);
  // Replaces a fade-in still running, whose completion would freeze the match again.
  tween::Fade(group, 0.0f, kFadeSeconds);
}

void GameOverPanel::End() { shell::ClearUIRegistry(); }

void GameTipsPanel::Start() {
  BasePanel::Start();
  Hide();
}

}  // namespace burrow::panels
