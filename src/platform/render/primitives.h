// Procedural meshes for content tools and test scenes. Sizes are the unit ones documented
// in mesh.h; scale the node for other sizes. Normals are smooth except across hard edges
// (box faces, caps, cone base), which get their own vertices.
#pragma once

#include "platform/render/mesh.h"

#include <optional>
#include <string_view>

namespace burrow::primitives {

Mesh Box();
Mesh Sphere(int segments = 24, int rings = 16);
Mesh Cylinder(int segments = 24);
Mesh Capsule(int segments = 24, int ringsPerCap = 8);
Mesh Cone(int segments = 24);
Mesh Plane(int subdivisions = 1);

// The primitive of that kind ("box", "sphere", ...), or nothing for an unknown kind.
std::optional<Mesh> ByKind(std::string_view kind);

}  // namespace burrow::primitives
