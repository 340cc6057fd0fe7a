/*
 * Adds up frame time while a hint is wanted, reports expiry once, then resets itself.
 */
#include "opponent/hint_marker_clock.h"

namespace burrow::opponent {

bool HintMarkerClock::Expired(float deltaTime) {
  if (!IsNeedTip) return false;
  TipTimer += deltaTime;
  if (TipTimer < TipTime) return false;
  IsNeedTip = false;
  TipTimer = 0;
  return true;
}

}  // namespace burrow::opponent
