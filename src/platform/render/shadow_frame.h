// Where the sun's shadow map lies: an orthographic box along the light around a focus point,
// moved only in whole texels across the light, so a shadow's edge stays on the same texels
// while the camera turns and walks (no shimmer). Plain math, tested without a GPU.
#pragma once

#include "platform/engine/math.h"

namespace burrow {

struct ShadowFrame {
  Mat4 viewProjection{1};  // world to the map's clip space
  Mat4 lookup{1};          // world to the map's [0, 1] cube (texture coordinates and depth)
  float texelWorld = 0;    // metres a texel covers
};

// `radius` metres either side of `focus` across the light, `depthHalf` along it, on a map of
// `resolution` texels a side.
ShadowFrame PlaceShadowFrame(const Vec3& lightDirection, const Vec3& focus, float radius, float depthHalf, int resolution);

}  // namespace burrow
