// The seeker's inspection of suspect props while the shape-shifted player stands still in
// range: it visits the props near it one by one, the player's own prop last, then goes for the
// player. CurrentShiftObjIndex counts visits, not props: the list is rebuilt at every visit.
#pragma once

#include "platform/engine/math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace burrow::opponent {

class PropInspection {
 public:
  // The props in range of `seeker` (height TriggerDis_Y_Becoming, distance
  // TriggerDis_XZ_Becoming), in the order given, then the player's own prop when there is one.
  std::vector<Vec3> Suspects(const Vec3& seeker, std::span<const Vec3> props,
                             const std::optional<Vec3>& playersProp) const;
  // Starts the visit of the suspect at CurrentShiftObjIndex and returns the point beside it,
  // at the seeker's height; nothing once every suspect has been visited.
  std::optional<Vec3> StartNextVisit(const Vec3& seeker, const std::vector<Vec3>& suspects);
  // True (and the visit counted) when `at` has come within tolerance of the point beside the
  // suspect being visited.
  bool Arrive(const Vec3& at);
  // The player steers: the inspection starts over.
  void Restart() { CurrentShiftObjIndex = 0; }

  float TriggerDis_XZ_Becoming = 10;
  float TriggerDis_Y_Becoming = 3;
  Vec3 TriggerShapePos{0, 0, 0};       // the point beside the prop being visited
  bool IsGetShapeShifting = false;     // on the way to a suspect
  std::int32_t CurrentShiftObjIndex = 0;  // visits made
};

}  // namespace burrow::opponent
