// The opponent's two distance rules, between reference points in world space.
#pragma once

#include "platform/engine/math.h"

namespace burrow::opponent {

// The range test: |seeker.y - other.y| <= height and the full 3D distance <= distance.
bool InRange(const Vec3& seeker, const Vec3& other, float height, float distance);

// The touch sphere: the distance is at most `radius`, and other.y - user.y lies within
// [-height, height].
bool InSphere(const Vec3& user, const Vec3& other, float height, float radius);

}  // namespace burrow::opponent
