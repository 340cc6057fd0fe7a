/*
 * Lists the props worth checking and tracks the visit in progress. StartNextVisit opens a visit
 * and Arrive closes it and raises the index, so calling StartNextVisit again before arrival
 * returns to the same index.
 */
#include "opponent/prop_inspection.h"

#include "opponent/reach_tests.h"
#include "opponent/waypoint_patrol.h"

namespace burrow::opponent {

std::vector<Vec3> PropInspection::Suspects(const Vec3& seeker, std::span<const Vec3> props,
                                           const std::optional<Vec3>& playersProp) const {
  std::vector<Vec3> suspects;
  for (const Vec3& prop : props)
    if (InRange(seeker, prop, TriggerDis_Y_Becoming, TriggerDis_XZ_Becoming)) suspects.push_back(prop);
  if (playersProp) suspects.push_back(*playersProp);
  return suspects;
}

std::optional<Vec3> PropInspection::StartNextVisit(const Vec3& seeker, const std::vector<Vec3>& suspects) {
  // The list may be shorter than at the last visit, so the index can lie beyond its end, not just
  // at it.
  if (CurrentShiftObjIndex < 0 || static_cast<std::size_t>(CurrentShiftObjIndex) >= suspects.size())
    return std::nullopt;
  const Vec3& prop = suspects[static_cast<std::size_t>(CurrentShiftObjIndex)];
  // Taking the seeker's height keeps a prop on a shelf reachable, since Within also compares y.
  TriggerShapePos = Vec3(prop.x, seeker.y, prop.z);
  IsGetShapeShifting = true;
  return TriggerShapePos;
}

bool PropInspection::Arrive(const Vec3& at) {
  if (!IsGetShapeShifting || !WaypointPatrol::Within(at, TriggerShapePos)) return false;
  IsGetShapeShifting = false;
  ++CurrentShiftObjIndex;
  return true;
}

}  // namespace burrow::opponent
