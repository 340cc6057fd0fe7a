// Whether a point lies in a box in front of someone: the catch reach and the distance at
// which a prop is offered for shape-shifting. The box starts at the user's position and runs
// `length` along its forward axis, `width` across (centred), from `dropHeight` below to
// `height` above. Axes are the user's unit axes, so scale does not matter.
#pragma once

#include "platform/engine/math.h"

namespace burrow::match {

struct TriggerBox {
  float length = 0;
  float width = 0;
  float height = 0;
  float dropHeight = 0;
};

// The front face is open at the user (a point exactly there is outside), the far face, the
// sides and the top are outside; the bottom face is inside.
bool IsInTriggerBox(const Vec3& userPosition, const Quat& userRotation, const Vec3& point, const TriggerBox& box);

}  // namespace burrow::match
