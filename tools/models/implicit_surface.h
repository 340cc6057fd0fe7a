// Smooth bodies as one surface: shapes given by signed distances, blended with a smooth
// minimum and polygonised on a grid (surface nets), so a character has no seams between its
// head, chest and hips. Everything runs in a fixed order, so the same shapes give the same mesh.
#pragma once

#include "tools/models/mesh_builder.h"

#include <functional>
#include <vector>

namespace burrow::models {

// Signed distance (negative inside) of an ellipsoid with `radii` about the origin; exact on the
// axes, a close bound elsewhere.
float EllipsoidDistance(const glm::vec3& p, const glm::vec3& radii);
// A capsule from `a` to `b` whose radius runs from `ra` to `rb` (limbs, ears, tails, horns).
float RoundConeDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float ra, float rb);
// The union of two distances rounded over `blend`: the larger, the softer the join.
float SmoothMin(float a, float b, float blend);

// A closed triangle mesh of the surface distance(p) = 0 inside the box [low, high], one vertex a
// grid cell of `cell` (surface nets), each vertex relaxed towards its neighbours and pulled back
// onto the surface; normals from the distance's gradient. `uvs` are left empty.
Part Polygonise(const std::function<float(const glm::vec3&)>& distance, const glm::vec3& low, const glm::vec3& high,
                float cell);

// Cuts the triangles that field(p) = 0 crosses into pieces wholly on one side, so that regions
// painted by the field's sign get smooth borders. New vertices interpolate the positions,
// normals, uvs and skin weights of the edges they split (shared edges share them).
// `tags` (one a triangle) are carried to the pieces.
void CutAlong(Part& part, std::vector<int>& tags, const std::function<float(const glm::vec3&)>& field);

}  // namespace burrow::models
