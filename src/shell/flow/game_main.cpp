#include "shell/flow/game_main.h"

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "shell/services/audio_manager.h"
#include "platform/audio/audio_source.h"
#include "shell/flow/scenes.h"
#include "shell/services/timer_call_back_system.h"
#include "shell/panels/ui_widget_tool.h"

namespace burrow::shell {

namespace {
struct GameMainStatics {
  bool IsExist = false;
};
}  // namespace

bool& GameMain::IsExist(Engine& engine) { return engine.State<GameMainStatics>().IsExist; }

void GameMain::Awake() {
  if (IsExist(world().engine())) {
    duplicate_ = true;
    world().Destroy(node());
    return;
  }
  world().MarkPersistent(node());
}

void GameMain::Start() {
  if (IsExist(world().engine()) || duplicate_) return;
  SceneController = std::make_unique<shell::SceneController>(world().engine());
  AudioManager = Handle<shell::AudioManager>(&node().AddComponent<shell::AudioManager>());
  node().AddComponent<UIWidgetTool>();
  node().AddComponent<TimerCallBackSystem>();
  const auto sources = node().GetComponents<AudioSource>();
  if (sources.size() < 2) throw EngineError("the entry node needs two audio sources (music, then sound)");
  AudioManager->MusicAudio = sources[0];
  AudioManager->SoundAudio = sources[1];
  AudioManager->ApplyVolumeSettings();  // the player's stored volumes from the first note on
  // The game opens on the start scene, whose facade the front end registered.
  SceneController->SetScene(std::make_shared<FacadeScene>("StartScene", *SceneController), false);
  IsExist(world().engine()) = true;
}

void GameMain::Update() {
  // A duplicate waits for its deferred destruction; so does an entry whose start failed.
  if (duplicate_ || !SceneController) return;
  SceneController->UpdateLogic();
}

}  // namespace burrow::shell
