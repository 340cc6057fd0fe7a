// The scene controller holds the current scene state and switches scenes; a state's Start
// runs in the first frame in which the engine's active scene carries the state's name and the
// loading screen that led there is gone.
#pragma once

#include "platform/engine/handle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace burrow {
class Engine;
class Node;
}

namespace burrow::shell {

class SceneController;

// One visit of one engine scene. A new state object is made for every switch.
class IScene {
 public:
  IScene(std::string sceneName, SceneController& sceneController)
      : SceneName(std::move(sceneName)), SceneController(&sceneController) {}
  virtual ~IScene() = default;

  const std::string& P_SceneName() const { return SceneName; }

  // Finds the scene's canvas.
  virtual void Start();
  virtual void Update() {}
  virtual void End() {}

  std::string SceneName;
  shell::SceneController* SceneController;  // owns this state, so it outlives it
  Handle<Node> Canvas;
};

class SceneController {
 public:
  // Switches the scenes of `engine`, which outlives it.
  explicit SceneController(Engine& engine) : engine_(engine) {}

  Engine& engine() const { return engine_; }

  // Makes `scene` current. Without loading, its Start runs at once and the engine scene stays;
  // with loading, the loading screen goes over the old canvas and loads `scene`'s engine scene;
  // should that load fail, it loads the way back (SceneAfterFailedLoad).
  void SetScene(std::shared_ptr<IScene> scene, bool isLoad);
  // Once per frame, from the entry component.
  void UpdateLogic();

  std::shared_ptr<IScene> Scene;
  Handle<Node> loadPanel;
  std::int32_t StartCount = 0;
  std::string previousScene;  // the started scene the current state was loaded from, or ""

 private:
  Engine& engine_;
};

}  // namespace burrow::shell
