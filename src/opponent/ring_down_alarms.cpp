/*
 * Two independent counters of frame time, each reporting the frame in which it reaches its limit
 * and then starting from zero.
 */
#include "opponent/ring_down_alarms.h"

namespace burrow::opponent {

bool RingDownAlarms::RingsPeriodically(float deltaTime) {
  AutoRingDownTimer += deltaTime;
  if (AutoRingDownTimer < AutoRingDownTime) return false;
  AutoRingDownTimer = 0;
  return true;
}

bool RingDownAlarms::RingsForStillness(float deltaTime, bool playerSteers) {
  if (playerSteers) {
    // Steering discards the whole count: after 29 still seconds, one step means another full 30.
    NotMoveRingDownTimer = 0;
    return false;
  }
  NotMoveRingDownTimer += deltaTime;
  if (NotMoveRingDownTimer < NotMoveRingDownTime) return false;
  NotMoveRingDownTimer = 0;
  return true;
}

}  // namespace burrow::opponent
