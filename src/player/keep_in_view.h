// The least turn that brings a point back near the middle of a camera's view: a follow camera
// that a wall or a door has pushed in close above its rabbit would otherwise look over it.
#pragma once

#include "platform/engine/math.h"

namespace burrow::player {

// The turn, in world space, of a camera looking along `forward` that leaves `toTarget` (from
// the eye) `maxOffDegrees` from the middle of its view; none when it is within that already.
Quat KeepInView(const Vec3& forward, const Vec3& toTarget, float maxOffDegrees);

}  // namespace burrow::player
