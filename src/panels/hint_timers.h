// The hint's two clocks without an engine: the flash of the light that says the hint is ready,
// and the five seconds for which a hint's text stays.
#pragma once

#include <optional>

namespace burrow::panels {

// On for a quarter second, off for a quarter second, while the hint is ready. While the hint
// button cools down the phase is held at 0 and the light keeps whatever state it had.
class LightFlashPhase {
 public:
  // Whether the light shows after this frame; nothing (light untouched) while cooling.
  std::optional<bool> Advance(bool hintReady, float frameTime);

  float LightFlashTimer = 0;
  float LightFlashTimeOne = 0.25f;  // end of the "on" phase
  float LightFlashTimeTwo = 0.5f;   // end of the "off" phase: one period
};

struct HintFrame {
  bool openOverlay = false;  // first frame of this hint: request the advert, open the overlay
  bool ended = false;        // the time is up: the tip line empties
};

// A pressed hint: its text is written every frame for `TipShowTime` seconds of game time;
// the overlay and its advert come once per hint.
class HintTextTimer {
 public:
  // `isStart` (a hint is showing) goes false in place when the time is up. Nothing when no
  // hint shows.
  std::optional<HintFrame> Advance(bool& isStart, float frameTime);

  float TipShowTimer = 0;
  float TipShowTime = 5;
  bool tipOpen = false;  // the overlay was opened for the current hint
};

}  // namespace burrow::panels
