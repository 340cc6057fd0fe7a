#include "shell/panels/settings_panel.h"

#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/node.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/flow/scene_lookup.h"
#include "shell/panels/find_tool.h"
#include "shell/services/audio_manager.h"
#include "shell/services/game_settings.h"
#include "shell/services/resources_factory.h"

#include <string>

namespace burrow::shell {
namespace {

struct SettingsPanelState {
  Handle<Node> panel;  // on the canvas of the scene it was opened in; gone with that scene
};

template <class T>
T& Part(Node& panel, const char* name) {
  const Handle<T> part = FindUITool::FindUIComponent<T>(panel, name);
  if (!part) throw EngineError(std::string("SettingsPanel: no \"") + name + "\"");
  return *part;
}

void ApplyVolumes() {
  if (const Handle<AudioManager> audio = AudioManager::GetInstance()) audio->ApplyVolumeSettings();
}

}  // namespace

void OpenSettingsPanel() {
  Engine& engine = Engine::Current();
  Handle<Node>& panel = engine.State<SettingsPanelState>().panel;
  if (!panel) {
    const Handle<Node> canvas = FindSceneCanvas(engine);
    if (!canvas) return;
    panel = ResourcesFactory::GetInstance().GetUIPanel("UI/SettingsPanel", canvas.Get());
    if (!panel) return;
  }
  panel->SetActive(true);
  panel->SetAsLastSibling();
}

void SettingsPanel::Start() {
  Part<Slider>(node(), "MusicSlider").onValueChanged().AddListener([](float v) {
    Settings().SetMusicVolume(v);
    ApplyVolumes();
  });
  Part<Slider>(node(), "SoundSlider").onValueChanged().AddListener([](float v) {
    Settings().SetSoundVolume(v);
    ApplyVolumes();
  });
  Part<Slider>(node(), "SensitivitySlider").onValueChanged().AddListener([](float v) {
    Settings().SetCameraSensitivity(v);
  });
  Part<Button>(node(), "CaptionsBtn").onClick().AddListener([this] {
    Settings().SetCaptions(!Settings().current().captions);
    ShowCaptions();
  });
  Part<Button>(node(), "CloseSettingsBtn").onClick().AddListener([this] { Close(); });
  ShowValues();
}

void SettingsPanel::OnEnable() {
  if (started()) ShowValues();
}

void SettingsPanel::LateUpdate() {
  const Input* input = world().engine().TryService<Input>();
  if (input && input->GetKeyDown("escape")) Close();
}

void SettingsPanel::Close() { node().SetActive(false); }

void SettingsPanel::ShowValues() {
  const GameSettings& now = Settings().current();
  Part<Slider>(node(), "MusicSlider").SetValueWithoutNotify(now.musicVolume);
  Part<Slider>(node(), "SoundSlider").SetValueWithoutNotify(now.soundVolume);
  Part<Slider>(node(), "SensitivitySlider").SetValueWithoutNotify(now.cameraSensitivity);
  ShowCaptions();
}

void SettingsPanel::ShowCaptions() {
  Node& button = Part<Button>(node(), "CaptionsBtn").node();
  Part<Text>(button, "Label").SetText(Settings().current().captions ? "字幕:开" : "字幕:关");
}

void SettingsGear::Start() {
  const Handle<Button> button = node().GetComponent<Button>();
  if (!button) throw EngineError("SettingsGear: no Button on \"" + node().name() + "\"");
  button->onClick().AddListener([] { OpenSettingsPanel(); });
}

}  // namespace burrow::shell
