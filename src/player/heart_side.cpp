/*
 * Picks the side opposite the seeker, keeping the current one within 0.6 metres of the line.
 */
#include "player/heart_side.h"

namespace burrow::player {

float HeartSide::Choose(float side, std::optional<float> seekerAcross) {
  if (!seekerAcross) return side;
  if (*seekerAcross > kSwitchAt) return -1;
  if (*seekerAcross < -kSwitchAt) return 1;
  return side;
}

}  // namespace burrow::player
