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
void StopOverlayFades(Engine& engine, const std::vector<shell::BasePanel*>& overlays) {
  tween::TweenSystem& tweens = tween::TweenSystem::Of(engine);
  for (const shell::BasePanel* overlay : overlays)
    if (overlay && overlay->CanvasGroup) tweens.Kill(*overlay->CanvasGroup);
}

}  // namespace

void FadeInAndFreeze(shell::BasePanel& panel) {
  burrow::CanvasGroup& group = Group(panel);
  group.SetBlocksRaycasts(true);
  tween::Fade(group, 1.0f, kFadeSeconds, [&engine = panel.engine()] { engine.time().SetTimeScale(0.0f); });
}

void MenuReturnPanel::StartHidden() {
  BasePanel::Start();
  Hide();
}

void MenuReturnPanel::Start() {
  StartHidden();
  AddBtnOnClick("CloseBtn_Inter", [this] { LeaveToMenus(); });
}

bool MenuReturnPanel::LeaveMatch() {
  if (!SceneController) throw EngineError("battle panel without a scene controller");
  // A second tap while the next scene loads: that switch is already on its way.
  if (SceneController->StartCount == 0) return false;
  StopOverlayFades(engine(), Overlays);
  engine().time().SetTimeScale(1.0f);
  shell::AudioManager::GetInstance(engine())->StopMusic();
  return true;
}

void MenuReturnPanel::LeaveToMenus() {
  if (!LeaveMatch()) return;
  SceneController->SetScene(std::make_shared<shell::FacadeScene>("SelectScene", *SceneController), true);
}

void ResultPanel::Start() {
  MenuReturnPanel::Start();
  AddBtnOnClick("AgainBtn_Inter", [this] { PlayAgain(); });
}

void ResultPanel::PlayAgain() {
  if (!PlayAgainCallBack) throw EngineError("result panel without a way to play again");
  if (LeaveMatch()) PlayAgainCallBack();
}

void PausePanel::Start() {
  StartHidden();
  AddBtnOnClick("ContinueBtn_Inter", [this] { Resume(); });
  AddBtnOnClick("CloseBtn_Inter", [this] { LeaveToMenus(); });
}

void PausePanel::Resume() {
  // First: the fade runs on game time.
  engine().time().SetTimeScale(1.0f);
  burrow::CanvasGroup& group = Group(*this);
  group.SetBlocksRaycasts(false);
  // Replaces a fade-in still running, whose completion would freeze the match again.
  tween::Fade(group, 0.0f, kFadeSeconds);
}

void GameOverPanel::End() { shell::ClearUIRegistry(engine()); }

void GameTipsPanel::Start() {
  BasePanel::Start();
  Hide();
}

}  // namespace burrow::panels
