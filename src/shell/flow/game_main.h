// The entry component: on one node of "StartScene" with two audio sources (music first). It
// keeps its node across scene loads, makes the persistent services at its first frame and
// drives the scene controller every frame. A second entry node, from a reload of the start
// scene, destroys itself.
#pragma once

#include "platform/engine/component.h"
#include "shell/flow/scene_controller.h"

#include <memory>

namespace burrow::shell {

class AudioManager;

class GameMain : public Behaviour {
  BURROW_COMPONENT(GameMain)
 public:
  std::unique_ptr<shell::SceneController> SceneController;
  // True once the first entry component finished its first frame (one per engine).
  static bool& IsExist(Engine& engine);
  Handle<shell::AudioManager> AudioManager;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool duplicate_ = false;
};

}  // namespace burrow::shell
