// Where the heart over the rabbit stands so that it never hides the seeker coming for it:
// beside the rabbit's head rather than above it (from the follow camera a seeker further off
// shows just above the rabbit), on the side away from where the seeker shows, switching only
// once the seeker has clearly crossed the camera's line so it does not flicker between sides.
#pragma once

#include <optional>

namespace burrow::player {

class HeartSide {
 public:
  static constexpr float kAside = 0.45f;     // metres from the head's centre, across
  static constexpr float kBelowRest = 0.4f;  // metres under the template's place over the head
  static constexpr float kSwitchAt = 0.6f;   // metres across the camera's line

  // `side`: +1 right of the rabbit as the camera sees it, -1 left. `seekerAcross`: how far the
  // seeker stands to the camera's right of the rabbit (negative: left); none without one.
  static float Choose(float side, std::optional<float> seekerAcross);
};

}  // namespace burrow::player
