/*
 * Turns a node's shape fields into a triangle list and merges such lists into flat world-space
 * arrays. ReadNavShape validates the fields and builds local geometry, either a generated box or
 * an explicit mesh. AppendTransformed then places one shape in the shared buffers, and can be
 * called repeatedly to accumulate several. Both steps keep the winding consistent, because it
 * decides which side of a triangle is its front.
 */
#include "platform/nav/nav_geometry.h"

#include "platform/engine/content.h"
#include "platform/nav/nav.h"

#include <cmath>
#include <fmt/format.h>

namespace burrow {

namespace {

// Six faces of four corners each, wound so that every face's front looks outward.
void AddBox(NavShape& shape, const Vec3& center, const Vec3& size) {
  const Vec3 half = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    // The cyclic order keeps u, v, axis right-handed: for axis 1 (y), u is z and v is x, and z
    // cross x is +y.
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    for (const float sign : {-1.0f, 1.0f}) {
      const auto corner = [&](float i, float j) {
        Vec3 offset(0);
        offset[axis] = sign * half[axis];
        offset[u] = i * half[u];
        offset[v] = j * half[v];
        return center + offset;
      };
      // Taken before this face's corners are added. Faces share no vertices, so a box adds 24
      // vertices and 12 triangles.
      const int base = static_cast<int>(shape.vertices.size());
      shape.vertices.push_back(corner(-1, -1));
      shape.vertices.push_back(corner(1, -1));
      shape.vertices.push_back(corner(1, 1));
      shape.vertices.push_back(corner(-1, 1));
      // cross(e_u, e_v) = e_axis, so (0, 1, 2) faces +axis; the -axis face runs the other way.
      if (sign > 0) {
        shape.triangles.insert(shape.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      } else {
        shape.triangles.insert(shape.triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
      }
    }
  }
}

}  // namespace

NavShape ReadNavShape(const ContentFields& fields) {
  NavShape shape;
  const std::string area = fields.String("area", "walkable");
  if (area == "walkable") {
    shape.area = NavArea::Walkable;
  } else if (area == "obstacle") {
    shape.area = NavArea::Obstacle;
  } else {
    fields.Fail("area", "expected \"walkable\" or \"obstacle\"");
  }

  const std::string kind = fields.String("shape", "box");
  if (kind == "box") {
    const Vec3 center = fields.Vector3("center", Vec3(0));
    const Vec3 size = fields.Vector3("size", Vec3(1));
    // The negated comparison also rejects NaN, which fails every ordering test; the sum catches an
    // infinite side.
    if (!(size.x > 0 && size.y > 0 && size.z > 0) || !std::isfinite(size.x + size.y + size.z))
      fields.Fail("size", "each side must be a positive number");
    if (!std::isfinite(center.x + center.y + center.z)) fields.Fail("center", "expected finite numbers");
    AddBox(shape, center, size);
  } else if (kind == "mesh") {
    const std::vector<float> coords = fields.Floats("vertices");
    if (coords.empty() || coords.size() % 3 != 0) fields.Fail("vertices", "expected x, y, z for each vertex");
    for (std::size_t i = 0; i < coords.size(); i += 3) {
      if (!std::isfinite(coords[i] + coords[i + 1] + coords[i + 2])) fields.Fail("vertices", "expected finite numbers");
      shape.vertices.emplace_back(coords[i], coords[i + 1], coords[i + 2]);
    }
    const std::vector<float> indices = fields.Floats("triangles");
    if (indices.empty() || indices.size() % 3 != 0) fields.Fail("triangles", "expected three vertex indices per triangle");
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const float index = indices[i];
      // Checked as a float before the cast, against the vertices read above: with 4 vertices, 3
      // passes while 4, 2.5 and NaN fail. The error path names the offending element.
      if (!(index >= 0) || index != std::floor(index) || index >= static_cast<float>(shape.vertices.size()))
        throw ContentError(fields.file(), fmt::format("{}/{}", fields.PointerTo("triangles"), i),
                           fmt::format("expected a vertex index in [0, {})", shape.vertices.size()));
      shape.triangles.push_back(static_cast<int>(index));
    }
  } else {
    fields.Fail("shape", "expected \"box\" or \"mesh\"");
  }
  return shape;
}

void AppendTransformed(const NavShape& shape, const Mat4& localToWorld, std::vector<float>& vertices,
                       std::vector<int>& triangles, std::vector<NavArea>& areas) {
  // Counted before appending: with 36 floats present the base is 12, so local index 2 becomes 14.
  const int base = static_cast<int>(vertices.size() / 3);
  for (const Vec3& v : shape.vertices) {
    const Vec4 world = localToWorld * Vec4(v, 1);
    vertices.insert(vertices.end(), {world.x, world.y, world.z});
  }
  // A negative determinant, as from scale (-1, 1, 1), reverses the winding; swapping two indices
  // turns the front outward again.
  const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0;
  for (std::size_t t = 0; t + 2 < shape.triangles.size(); t += 3) {
    const int a = base + shape.triangles[t];
    const int b = base + shape.triangles[t + 1];
    const int c = base + shape.triangles[t + 2];
    if (mirrored) {
      triangles.insert(triangles.end(), {a, c, b});
    } else {
      triangles.insert(triangles.end(), {a, b, c});
    }
    // One entry per triangle, so areas stays parallel to the index triples.
    areas.push_back(shape.area);
  }
}

// Parses and discards the shape, so loading applies the same checks as ReadNavShape's other
// callers get.
void NavGeometry::Deserialize(const ContentFields& fields) { (void)ReadNavShape(fields); }

}  // namespace burrow
