/*
 * Opens the settings panel over the current scene and ties its controls to the stored settings.
 * OpenSettingsPanel creates the panel once and later reactivates the same node; closing only
 * deactivates it. Each control's listener writes to Settings, and ShowValues carries the stored
 * values back to the controls. SettingsGear is the button that opens it.
 */
#include "shell/panels/settings_panel.h"

#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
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

// Only active nodes are searched and the name must be unique in the tree; otherwise this throws.
template <class T>
T& Part(Node& panel, const char* name) {
  const Handle<T> part = FindUITool::FindUIComponent<T>(panel, name);
  if (!part) throw EngineError(std::string("SettingsPanel: no \"") + name + "\"");
  return *part;
}

// Takes no values, so listeners store the new volume before calling it. Without an audio manager
// the stored setting still stands.
void ApplyVolumes(Engine& engine) {
  if (const Handle<AudioManager> audio = AudioManager::GetInstance(engine)) audio->ApplyVolumeSettings();
}

}  // namespace

void OpenSettingsPanel(Engine& engine) {
  Handle<Node>& panel = engine.State<SettingsPanelState>().panel;
  // Empty on the first opening and again after the scene that held the panel is gone, so a new one
  // is made on the present canvas.
  if (!panel) {
    const Handle<Node> canvas = FindSceneCanvas(engine);
    if (!canvas) return;
    panel = ResourcesFactory::GetInstance(engine).GetUIPanel("UI/SettingsPanel", canvas.Get());
    if (!panel) return;
  }
  panel->SetActive(true);
  // Moved last among its siblings, so it draws over panels added since it was last open.
  panel->SetAsLastSibling();
}

void SettingsPanel::Start() {
  Engine& engine = world().engine();
  Part<Slider>(node(), "MusicSlider").onValueChanged().AddListener([&engine](float v) {
    Settings(engine).SetMusicVolume(v);
    ApplyVolumes(engine);
  });
  Part<Slider>(node(), "SoundSlider").onValueChanged().AddListener([&engine](float v) {
    Settings(engine).SetSoundVolume(v);
    ApplyVolumes(engine);
  });
  Part<Slider>(node(), "SensitivitySlider").onValueChanged().AddListener([&engine](float v) {
    Settings(engine).SetCameraSensitivity(v);
  });
  Part<Button>(node(), "CaptionsBtn").onClick().AddListener([this, &engine] {
    Settings(engine).SetCaptions(!Settings(engine).current().captions);
    ShowCaptions();
  });
  Part<Button>(node(), "CloseSettingsBtn").onClick().AddListener([this] { Close(); });
  // The controls hold the template's values until this call.
  ShowValues();
}

void SettingsPanel::OnEnable() {
  // Before Start has run there is nothing to refresh, as Start shows the values itself; on a later
  // reopening this picks up settings changed meanwhile.
  if (started()) ShowValues();
}

void SettingsPanel::LateUpdate() {
  const Input* input = world().engine().TryService<Input>();
  if (input && input->GetKeyDown("escape")) Close();
}

void SettingsPanel::Close() { node().SetActive(false); }

// Sets the sliders without notifying; otherwise each would call its listener and write the value
// just read back into the settings.
void SettingsPanel::ShowValues() {
  const GameSettings& now = Settings(world().engine()).current();
  Part<Slider>(node(), "MusicSlider").SetValueWithoutNotify(now.musicVolume);
  Part<Slider>(node(), "SoundSlider").SetValueWithoutNotify(now.soundVolume);
  Part<Slider>(node(), "SensitivitySlider").SetValueWithoutNotify(now.cameraSensitivity);
  ShowCaptions();
}

void SettingsPanel::ShowCaptions() {
  Node& button = Part<Button>(node(), "CaptionsBtn").node();
  // Searched below the button, not the whole panel, so a "Label" under another control does not
  // count as a duplicate.
  Part<Text>(button, "Label").SetText(Settings(world().engine()).current().captions ? "字幕:开" : "字幕:关");
}

void SettingsGear::Start() {
  const Handle<Button> button = node().GetComponent<Button>();
  if (!button) throw EngineError("SettingsGear: no Button on \"" + node().name() + "\"");
  button->onClick().AddListener([&engine = world().engine()] { OpenSettingsPanel(engine); });
}

}  // namespace burrow::shell
