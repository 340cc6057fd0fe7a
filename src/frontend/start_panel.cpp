#include "frontend/start_panel.h"

#include "frontend/facades.h"
#include "frontend/native_calls.h"
#include "frontend/panel_access.h"
#include "frontend/records_panel.h"
#include "platform/engine/node.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "shell/services/audio_manager.h"
#include "shell/flow/facades.h"
#include "shell/panels/find_tool.h"
#include "shell/panels/scene_panels.h"
#include "shell/flow/scenes.h"
#include "shell/services/timer_call_back_system.h"

namespace burrow::frontend {

void StartPanel::Start() {
  BasePanel::Start();
  SceneController = frontend::StartFacade::GetInstance(engine()).P_SceneController();
  LogoBg_Inter = GetChild("LogoBg_Inter");
  AddBtnOnClick("StartBtn_Inter", [this] {
    shell::SceneController& controller = Controller(SceneController);
    controller.SetScene(std::make_shared<shell::FacadeScene>("SelectScene", controller), true);
  });
  // An exit button that does nothing surprises players: it quits through the native layer,
  // as the privacy panel's quit does.
  AddBtnOnClick("ExitBtn_Inter", [this] { native_calls::QuitGame(engine()); });
  if (const Handle<burrow::Node> records = shell::FindTool::ToFindChild(Node.Get(), "RecordsPanel")) {
    Records = std::make_unique<RecordsPanel>(records);
    Records->Start();
    AddBtnOnClick("RecordsBtn_Inter", [this] { Records->Open(); });
  }
  // The task outlives the scene if the player leaves within two seconds; the handle then
  // tests false and the fade does nothing.
  const Handle<burrow::Node> logo = LogoBg_Inter;
  shell::TimerCallBackSystem::GetInstance(engine())->AddTimerTask(2000, 1, [logo] {
    if (!logo) return;
    const Handle<Image> image = logo->GetComponent<Image>();
    if (!image) throw EngineError("the logo \"LogoBg_Inter\" has no image");
    tween::Fade(*image, 0.0f, 0.5f, [logo] {
      if (logo) logo->SetActive(false);
    });
  }, shell::TimeUnit::MilliSecond);
  shell::AudioManager& audio = *shell::AudioManager::GetInstance(engine());
  audio.SetMusicVolume(1.0f);
  if (!audio.MusicIsPlaying()) audio.PlayMusic("Audios/StartSceneBg");
}

void StartPanel::End() { shell::ClearUIRegistry(engine()); }

}  // namespace burrow::frontend
