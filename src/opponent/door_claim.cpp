/*
 * Claims a nearly shut door within reach once, until a door out of reach clears the latch.
 */
#include "opponent/door_claim.h"

namespace burrow::opponent {

bool DoorClaim::Consider(float distance, float eulerY) {
  if (distance > OpenDoorDis) {
    IsAddName = false;
    return false;
  }
  if (eulerY > kShutY || IsAddName) return false;
  IsAddName = true;
  return true;
}

}  // namespace burrow::opponent
