/*
 * Holds the current waypoint and reports each arrival at it once.
 */
#include "opponent/waypoint_patrol.h"

#include <cmath>

namespace burrow::opponent {

std::int32_t WaypointPatrol::FreshIndex(std::int32_t drawn) const {
  if (drawn != tempRandomValue) return drawn;
  // With 15 waypoints, a repeated 4 becomes 5 and a repeated 14 becomes 13. At least two waypoints
  // are needed: with one, a repeated 0 would give -1.
  return drawn + 1 == RandomLength ? drawn - 1 : drawn + 1;
}

void WaypointPatrol::Aim(std::int32_t index, const Vec3& position) {
  tempRandomValue = index;
  tempPos = position;
}

bool WaypointPatrol::Within(const Vec3& at, const Vec3& target) {
  const Vec3 d = at - target;
  return std::abs(d.x) < kArrivalTolerance && std::abs(d.y) < kArrivalTolerance && std::abs(d.z) < kArrivalTolerance;
}

bool WaypointPatrol::ReachedFresh(const Vec3& at) {
  if (!Within(at, tempPos)) {
    // Leaving the tolerance rearms the latch for the next arrival.
    IsResetPos = false;
    return false;
  }
  if (IsResetPos) return false;
  IsResetPos = true;
  return true;
}

}  // namespace burrow::opponent
