// Captions for the sounds that carry meaning (the alarm, a door, the dissolve and the
// reappearance, win and loss): a short line at the bottom of the screen for two seconds of
// real time, while the player has captions on, so a player with the sound off still knows the
// seeker has been called to them.
#pragma once

#include "platform/engine/component.h"

#include <optional>
#include <string>
#include <string_view>

namespace burrow {
class Engine;
}

namespace burrow::shell {

// The caption of a sound clip ("Audios/RingDown"); nothing for sounds that carry no meaning.
std::optional<std::string_view> CaptionFor(std::string_view clipPath);

// Shows the clip's caption on the engine's current scene canvas when captions are on.
void CaptionSound(Engine& engine, std::string_view clipPath);

// The caption bar's own clock: it hides itself when its time is up, paused game or not.
class CaptionBar : public Behaviour {
  BURROW_COMPONENT(CaptionBar)
 public:
  static constexpr float kSeconds = 2.0f;

  void Show(std::string_view text);
  float remaining() const { return remaining_; }

 protected:
  void Update() override;

 private:
  float remaining_ = 0;
};

}  // namespace burrow::shell
