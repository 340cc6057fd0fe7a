// The patrol over the house's waypoints: which index a fresh pick lands on, and the arrival
// latch that replaces a reached waypoint once.
#pragma once

#include "platform/engine/math.h"

#include <cstdint>

namespace burrow::opponent {

class WaypointPatrol {
 public:
  // How close, on each axis, counts as standing on the waypoint.
  static constexpr float kArrivalTolerance = 0.5f;

  // The index a fresh pick takes for a draw in [0, RandomLength): a draw of the current
  // index moves on to the next one, and the last index falls back to the one before it.
  std::int32_t FreshIndex(std::int32_t drawn) const;
  // Makes waypoint `index` at `position` the current one.
  void Aim(std::int32_t index, const Vec3& position);
  // One arrival test from `at`: true the first time `at` is within tolerance of tempPos, when
  // the caller must pick a fresh waypoint; false again until it has left that tolerance.
  bool ReachedFresh(const Vec3& at);

  static bool Within(const Vec3& at, const Vec3& target);

  std::int32_t RandomLength = 15;  // waypoints 0 to 14 of the table
  bool IsResetPos = false;         // the waypoint just reached has been replaced
  Vec3 tempPos{0, 0, 0};           // the current waypoint
  std::int32_t tempRandomValue = -1;  // its index; -1 before the first pick
};

}  // namespace burrow::opponent
