// The game's content and modules with the entry node's audio manager, for the shape-shift's
// components: the rabbit's dissolve, the prop copy's fade-in, the heart and trigger zones.
#pragma once

#include "../shell/shell_fixture.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/node.h"
#include "platform/render/render_components.h"
#include "shell/services/audio_manager.h"

#include <string>
#include <vector>

namespace burrow::player::testing {

class ShapeShiftTest : public shell::testing::GameTest {
 protected:
  ShapeShiftTest() {
    Node& entry = engine_.world().CreateNode("Entry");
    Handle<AudioSource> music(&entry.AddComponent<AudioSource>());
    Handle<AudioSource> sound(&entry.AddComponent<AudioSource>());
    audio_ = Handle<shell::AudioManager>(&entry.AddComponent<shell::AudioManager>());
    audio_->MusicAudio = music;
    audio_->SoundAudio = sound;
  }

  Handle<Node> Spawn(const std::string& path, const Vec3& position = Vec3(0), const Vec3& euler = Vec3(0)) {
    const Handle<Node> node = engine_.resources().Instantiate(path, position, EulerToQuat(euler));
    EXPECT_TRUE(node) << path;
    return node;
  }

  // "_MeltThreshold" of every material of the renderers of type T under `root`.
  template <class T>
  std::vector<float> Thresholds(Node& root, float fallback = -100) {
    std::vector<float> values;
    for (const Handle<T>& renderer : root.GetComponentsInChildren<T>(true))
      for (const Material& material : renderer->materials()) values.push_back(material.GetFloat("_MeltThreshold", fallback));
    return values;
  }

  std::size_t LogCount(const std::string& text) { return log_.Matching(text).size(); }

  float Step() const { return 1.0f / 60; }

  Handle<shell::AudioManager> audio_;
};

}  // namespace burrow::player::testing
