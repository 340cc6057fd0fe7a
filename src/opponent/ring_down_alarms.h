// The two alarms that betray the player to the seeker: one every AutoRingDownTime seconds,
// and one after NotMoveRingDownTime seconds in which the player has not steered.
#pragma once

namespace burrow::opponent {

class RingDownAlarms {
 public:
  // Each advances its count by one frame and is true in the frame it rings.
  bool RingsPeriodically(float deltaTime);
  bool RingsForStillness(float deltaTime, bool playerSteers);

  float AutoRingDownTimer = 0;
  float AutoRingDownTime = 120;
  float NotMoveRingDownTimer = 0;
  float NotMoveRingDownTime = 30;
};

}  // namespace burrow::opponent
