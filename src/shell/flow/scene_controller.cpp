#include "shell/flow/scene_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "shell/loading/async_progress_bar.h"
#include "shell/flow/scene_lookup.h"

namespace burrow::shell {

void IScene::Start() { Canvas = FindSceneCanvas(SceneController->engine()); }

void SceneController::SetScene(std::shared_ptr<IScene> scene, bool isLoad) {
  if (!scene) throw EngineError("SetScene needs a scene state");
  StartCount = 0;
  // Held here: the old state's End may run the very handler that asked for this switch.
  if (const std::shared_ptr<IScene> old = Scene) old->End();
  Scene = scene;
  if (!isLoad) {
    ++StartCount;
    log::Info("scene {} started", scene->SceneName);
    scene->Start();
    return;
  }
  log::Info("loading scene {}", scene->SceneName);
  Node& canvas = FindSceneCanvas(engine_).Get();
  Handle<Node> panel = engine_.resources().Instantiate("LoadingTool/BgPanel", &canvas, false);
  if (!panel) throw EngineError("the loading screen \"LoadingTool/BgPanel\" could not be built");
  loadPanel = panel;
  const Handle<AsyncProgressBar> progress = panel->GetComponent<AsyncProgressBar>();
  if (!progress) throw EngineError("the loading screen has no AsyncProgressBar");
  progress->nextSceneName = scene->SceneName;
}

void SceneController::UpdateLogic() {
  // Held for the whole step: a handler inside may switch scenes and drop the current state.
  const std::shared_ptr<IScene> scene = Scene;
  if (!scene) return;
  // The loading screen goes with the scene it covers: while it stands, the scene of that name
  // is still the old one (a battle played again loads the scene it leaves).
  if (scene->SceneName == ActiveSceneName(engine_) && StartCount == 0 && !loadPanel) {
    StartCount = 1;
    log::Info("scene {} started", scene->SceneName);
    scene->Start();
  }
  // Read again: Start may have made another state current.
  if (const std::shared_ptr<IScene> current = Scene; current && current->SceneName == ActiveSceneName(engine_))
    current->Update();
}

}  // namespace burrow::shell
