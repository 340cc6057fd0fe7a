#include "shell/flow/scene_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "shell/loading/async_progress_bar.h"
#include "shell/loading/load_failed_notice.h"
#include "shell/flow/scene_lookup.h"
#include "shell/flow/scenes.h"
#include "shell/panels/scene_panels.h"

namespace burrow::shell {

namespace {

// The way back from a scene that failed to load or to start.
void GoBack(SceneController& controller, const std::string& scene) {
  if (scene.empty()) return;
  controller.SetScene(std::make_shared<FacadeScene>(scene == "SelectScene" ? "SelectScene" : "StartScene", controller),
                      true);
}

}  // namespace

void IScene::Start() { Canvas = FindSceneCanvas(SceneController->engine()); }

void SceneController::SetScene(std::shared_ptr<IScene> scene, bool isLoad) {
  if (!scene) throw EngineError("SetScene needs a scene state");
  // A state whose scene never started (its load failed) has nothing to end.
  const std::string from = Scene && StartCount > 0 ? Scene->SceneName : std::string();
  Handle<Node> panel;
  if (isLoad) {
    log::Info("loading scene {}", scene->SceneName);
    // Built before the old state ends: without a loading screen the player stays, told why.
    panel = engine_.resources().Instantiate("LoadingTool/BgPanel", &FindSceneCanvas(engine_).Get(), false);
    if (!panel) return LoadFailedNotice::Show(engine_.world());
    if (loadPanel) engine_.world().Destroy(*loadPanel);  // a failed load's
  }
  StartCount = 0;
  // Held here: the old state's End may run the very handler that asked for this switch.
  if (const std::shared_ptr<IScene> old = Scene; old && !from.empty()) old->End();
  Scene = scene;
  if (!isLoad) {
    ++StartCount;
    log::Info("scene {} started", scene->SceneName);
    scene->Start();
    return;
  }
  loadPanel = panel;
  const Handle<AsyncProgressBar> progress = panel->GetComponent<AsyncProgressBar>();
  if (!progress) throw EngineError("the loading screen has no AsyncProgressBar");
  progress->nextSceneName = scene->SceneName;
  previousScene = from;
  progress->onLoadFailed = [this, from, failed = scene->SceneName] {
    GoBack(*this, SceneAfterFailedLoad(from, failed));
  };
}

void SceneController::UpdateLogic() {
  // Held for the whole step: a handler inside may switch scenes and drop the current state.
  const std::shared_ptr<IScene> scene = Scene;
  if (!scene) return;
  // While its loading screen is up, an engine scene of the state's name is still the old one (a
  // battle played again, or the way back to the scene a failed load came from); the screen goes
  // with that scene.
  if (scene->SceneName == ActiveSceneName(engine_) && StartCount == 0 && !loadPanel) {
    StartCount = 1;
    log::Info("scene {} started", scene->SceneName);
    // A scene that cannot start (a panel or a character it needs is damaged) would fail every
    // frame after: it is left as a failed load is, with this one line.
    try {
      scene->Start();
    } catch (const EngineError& e) {
      log::Error("scene {} cannot start: {}", scene->SceneName, e.what());
      try {
        scene->End();  // undoes what did start; what did not has nothing to end
      } catch (const EngineError&) {
      }
      ClearUIRegistry(engine_);
      StartCount = 0;
      LoadFailedNotice::Show(engine_.world());
      GoBack(*this, SceneAfterFailedLoad(previousScene, scene->SceneName));
      return;
    }
  }
  // Read again: Start may have made another state current.
  if (const std::shared_ptr<IScene> current = Scene; current && current->SceneName == ActiveSceneName(engine_))
    current->Update();
}

}  // namespace burrow::shell
