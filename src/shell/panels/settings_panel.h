// The player's settings panel (template "UI/SettingsPanel"), opened over the start screen or
// the pause panel by a gear button: music and sound volume and camera sensitivity on sliders,
// captions on a toggle. Every change is stored and applied at once; "CloseSettingsBtn" closes
// it, as does Escape.
#pragma once

#include "platform/engine/component.h"

namespace burrow {
class Engine;
}

namespace burrow::shell {

// Shows the panel on the engine's active scene canvas, over every other panel (made on first
// use).
void OpenSettingsPanel(Engine& engine);

class SettingsPanel : public Behaviour {
  BURROW_COMPONENT(SettingsPanel)
 public:
  void Close();

 protected:
  void Start() override;
  void OnEnable() override;
  // After every Update: the Escape that closes this panel is not also taken by what lies below.
  void LateUpdate() override;

 private:
  void ShowValues();
  void ShowCaptions();
};

// On a button: its click opens the settings panel.
class SettingsGear : public Behaviour {
  BURROW_COMPONENT(SettingsGear)
 protected:
  void Start() override;
};

}  // namespace burrow::shell
