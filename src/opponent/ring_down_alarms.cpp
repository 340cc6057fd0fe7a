#include "opponent/ring_down_alarms.h"

namespace burrow::opponent {

bool RingDownAlarms::AutoRingDown(float deltaTime) {
  AutoRingDownTimer += deltaTime;
  if (AutoRingDownTimer < AutoRingDownTime) return false;
  AutoRingDownTimer = 0;
  return true;
}

bool RingDownAlarms::NotMoveRingDown(float deltaTime, bool playerSteers) {
  if (playerSteers) {
    NotMoveRingDownTimer = 0;
    return false;
  }
  NotMoveRingDownTimer += deltaTime;
  if (NotMoveRingDownTimer < NotMoveRingDownTime) return false;
  NotMoveRingDownTimer = 0;
  return true;
}

}  // namespace burrow::opponent
