/*
 * Gives the panels of the three scenes their start and end steps. A start runs the base start
 * first, then hides the panel or wires its buttons. Within the select scene, panels hand over by
 * hiding themselves and showing the next one through the facade; other buttons replace the whole
 * scene through its controller. The panels of a scene share one registry, so it is emptied by the
 * panel whose End runs last.
 */
#include "shell/scene_panels.h"

#include "platform/engine/node.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "shell/audio_manager.h"
#include "shell/facades.h"
#include "shell/scene_controller.h"
#include "shell/scene_systems.h"
#include "shell/scenes.h"
#include "shell/timer_call_back_system.h"
#include "shell/ui_widget_tool.h"

namespace burrow::shell {

void ClearUIRegistry() { UIWidgetTool::GetInstance()->AllChild.clear(); }

namespace {

shell::SceneController& Controller(shell::SceneController* controller) {
  if (!controller) throw EngineError("panel has no scene controller");
  return *controller;
}

}  // namespace

// ---------------------------------------------------------------- start scene

void StartPanel::Start() {
  BasePanel::Start();
  // The scene hands its controller to the facade before the panels start, so it can be read here.
  // A null one raises only when the button is clicked.
  SceneController = StartFacade::GetInstance().P_SceneController();
  LogoBg_Inter = GetChild("LogoBg_Inter");
  AddBtnOnClick("StartBtn_Inter", [this] {
    shell::SceneController& controller = Controller(SceneController);
    controller.SetScene(std::make_shared<SelectScene>(controller), true);
  });
  AddBtnOnClick("ExitBtn_Inter", [] {});
  // The task outlives the scene if the player leaves within two seconds; the handle then
  // tests false and the fade does nothing.
  const Handle<burrow::Node> logo = LogoBg_Inter;
  // Runs once, after 2000 ms. The task captures the handle and not the panel, which may be gone by
  // then.
  TimerCallBackSystem::GetInstance()->AddTimerTask(2000, 1, [logo] {
    if (!logo) return;
    const Handle<Image> image = logo->GetComponent<Image>();
    if (!image) throw EngineError("the logo \"LogoBg_Inter\" has no image");
    // The handle is tested again when the fade ends, because the scene may also change while it
    // runs.
    tween::Fade(*image, 0.0f, 0.5f, [logo] {
      if (logo) logo->SetActive(false);
    });
  }, TimeUnit::MilliSecond);
  AudioManager& audio = *AudioManager::GetInstance();
  audio.SetMusicVolume(1.0f);
  if (!audio.MusicIsPlaying()) audio.PlayMusic("Audios/StartSceneBg");
}

void StartPanel::End() { ClearUIRegistry(); }

// ---------------------------------------------------------------- select scene

void GameModePanel::Start() {
  BasePanel::Start();
  // The stage buttons lead on to the type stage.
  const auto next = [] { SelectFacade::GetInstance().GetCharTypePanel().Show(); };
  AddBtnOnClick("Catch_Inter", [this, next] { Hide(); next(); });
  AddBtnOnClick("Hide_Inter", [this, next] { Hide(); next(); });
  AudioManager& audio = *AudioManager::GetInstance();
  audio.SetMusicVolume(1.0f);
  // StartPanel's End leaves the music playing, so a track brought along from the start scene goes
  // on without a restart.
  if (!audio.MusicIsPlaying()) audio.PlayMusic("Audios/StartSceneBg");
}

void CharTypePanel::Start() {
  BasePanel::Start();
  // Stays hidden until a stage button of GameModePanel shows it.
  Hide();
  const auto next = [] { SelectFacade::GetInstance().GetSelectPanel().Show(); };
  AddBtnOnClick("Normal_Inter", [this, next] { Hide(); next(); });
  AddBtnOnClick("AbNormal_Inter", [this, next] { Hide(); next(); });
}

void SelectPanel::Start() {
  BasePanel::Start();
  // Stays hidden until a button of CharTypePanel shows it.
  Hide();
  SceneController = SelectFacade::GetInstance().P_SceneController();
  AddBtnOnClick("ReturnBtn_Inter", [this] {
    shell::SceneController& controller = Controller(SceneController);
    controller.SetScene(std::make_shared<StartScene>(controller), true);
  });
}

void SelectPanel::End() {
  ClearUIRegistry();
  // PlayMusic does nothing while a track is playing, so without this stop the next scene could not
  // start its own.
  AudioManager::GetInstance()->StopMusic();
}

// ---------------------------------------------------------------- battle scene

void MainPanel::End() { TipMsgCallBack = nullptr; }

void OverlayPanel::Start() {
  BasePanel::Start();
  Hide();
}

void GameOverPanel::End() { ClearUIRegistry(); }

}  // namespace burrow::shell
