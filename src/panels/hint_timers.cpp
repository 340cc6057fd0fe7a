/*
 * Both clocks run on the frame time passed in and answer with an optional: an empty result tells
 * the caller to leave the light or the tip line as it is.
 */
#include "panels/hint_timers.h"

namespace burrow::panels {

std::optional<bool> LightFlashPhase::Advance(bool hintReady, float frameTime) {
  if (!hintReady) {
    LightFlashTimer = 0;
    return std::nullopt;
  }
  bool on = true;
  if (LightFlashTimer < LightFlashTimeOne) LightFlashTimer += frameTime;
  if (LightFlashTimer >= LightFlashTimeOne) {
    on = false;
    LightFlashTimer += frameTime;
    if (LightFlashTimer >= LightFlashTimeTwo) {
      on = true;
      LightFlashTimer = 0;
    }
  }
  return on;
}

std::optional<HintFrame> HintTextTimer::Advance(bool& isStart, float frameTime) {
  if (!isStart) return std::nullopt;
  HintFrame frame;
  TipShowTimer += frameTime;
  if (!tipOpen) {
    frame.openOverlay = true;
    tipOpen = true;
  }
  // A single frame of 5 s or more sets both openOverlay and ended.
  if (TipShowTimer >= TipShowTime) {
    frame.ended = true;
    TipShowTimer = 0;
    isStart = false;
    tipOpen = false;
  }
  return frame;
}

}  // namespace burrow::panels
