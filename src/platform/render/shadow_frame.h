// Where the sun's shadow map lies: an orthographic box along the light around a focus point,
// moved only in whole texels across the light, so a shadow's edge stays on the same texels
// while the camera turns and walks (no shimmer). Plain math, tested without a GPU.
#pragma once

#include "platform/engine/math.h"
#include "platform/render/mesh.h"

namespace burrow {

struct ShadowFrame {
  Mat4 viewProjection{1};  // world to the map's clip space
  Mat4 lookup{1};          // world to the map's [0, 1] cube (texture coordinates and depth)
  float texelWorld = 0;    // metres a texel covers
};

// `radius` metres either side of `focus` across the light, `depthHalf` along it, on a map of
// `resolution` texels a side.
ShadowFrame PlaceShadowFrame(const Vec3& lightDirection, const Vec3& focus, float radius, float depthHalf, int resolution);

// Which casters a map holds: those where the camera is. The house's shell casts nothing (rooms
// stay lit from above), so furniture would otherwise throw its shadow through the floor onto
// the storey below and through the walls onto the lawn. A zone is -1 outside the shelter box,
// else the storey: bands of kStoreyHeight up from the box's floor.
constexpr float kStoreyHeight = 4.5f;
int ShadowZone(const Vec3& point, const Bounds& shelter);
// A caster's zone: where the bottom of its world box stands.
int ShadowZone(const Bounds& local, const Mat4& model, const Bounds& shelter);

}  // namespace burrow
