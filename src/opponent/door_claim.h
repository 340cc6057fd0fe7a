// Which door the opponent takes hold of: a shut door within OpenDoorDis, one at a time. The
// latch is cleared by any door of the list that is farther away, so while the claimed door is
// still nearly shut it is claimed again in the next frame.
#pragma once

namespace burrow::opponent {

class DoorClaim {
 public:
  // Shut means world Euler y at most this.
  static constexpr float kShutY = 10;

  // One door of the list, in list order: `distance` from the opponent, its world Euler y in
  // [0, 360). True when the opponent claims it now (renames it and swings it open).
  bool Consider(float distance, float eulerY);

  bool IsAddName = false;
  float OpenDoorDis = 4;
};

}  // namespace burrow::opponent
