// The shapes of NavGeometry components, shared by the component (which checks its fields
// when content loads) and the navmesh bake (which rasterises them).
#pragma once

#include "platform/engine/math.h"

#include <vector>

namespace burrow {

class ContentFields;

enum class NavArea { Walkable, Obstacle };

// Triangles in the node's local space. A triangle's front face is the one from which its
// corners run clockwise (the engine's left-handed convention): cross(b - a, c - a) points
// out of it. A walkable triangle offers its front face.
struct NavShape {
  NavArea area = NavArea::Walkable;
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three indices per triangle
};

// Raises ContentError naming the field.
NavShape ReadNavShape(const ContentFields& fields);

// Appends `shape` moved by `localToWorld` to the world-space lists (a mirroring matrix keeps
// front faces in front).
void AppendTransformed(const NavShape& shape, const Mat4& localToWorld, std::vector<float>& vertices,
                       std::vector<int>& triangles, std::vector<NavArea>& areas);

}  // namespace burrow
