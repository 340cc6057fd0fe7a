// Math conventions of the engine: left-handed, y up, z forward, Euler angles in degrees
// applied z, then x, then y; angles read back lie in [0, 360).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace burrow {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Rotation from Euler angles in degrees (z, then x, then y).
Quat EulerToQuat(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 QuatToEuler(const Quat& rotation);

// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

// Normalised linear and spherical interpolation; t is clamped to [0, 1].
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);

// Vector equality as the engine defines it: squared distance below 1e-10.
bool ApproxEqual(const Vec3& a, const Vec3& b);

// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

}  // namespace burrow
