/*
 * Builds unit-sized meshes: box, sphere, cylinder, capsule, cone and plane. The shape functions
 * clamp any counts they take, feed vertices to a Builder and return what Take hands over. Round
 * shapes give an outline from top to bottom that Revolve sweeps about y, and flat ends come from
 * Disc with vertices of their own. No shape chooses its winding: Triangle derives it from the
 * vertex normals, so a wrong normal also turns a face around.
 */
#include "platform/render/primitives.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace burrow::primitives {
namespace {

constexpr float kPi = glm::pi<float>();

// Adds vertices and triangles; every triangle is wound so its front faces the way its
// vertex normals point, and zero-area ones (poles, apexes) are dropped.
class Builder {
 public:
  explicit Builder(std::string name) { mesh_.name = std::move(name); }

  // The normal may have any length but zero: normalizing a zero vector gives NaN, which also
  // defeats the winding test in Triangle.
  std::uint32_t Vertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    mesh_.vertices.push_back({position, glm::normalize(normal), uv});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
  }

  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& va = mesh_.vertices[a];
    const auto& vb = mesh_.vertices[b];
    const auto& vc = mesh_.vertices[c];
    const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product's length is twice the area. The tolerance matters at a sphere's lower
    // pole, where the float sine of pi is about -9e-8 instead of zero, so the points do not quite
    // coincide.
    if (glm::dot(face, face) < 1e-14f) return;
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  // Corners go around the edge in either direction. Where a and b coincide, as at a pole, the
  // first triangle is dropped and the second still fills the gap.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // A surface of revolution about y: each profile point is (radius, y) with its normal in
  // the (radial, y) plane; `v` runs along the profile for texture coordinates.
  struct ProfilePoint {
    float radius;
    float y;
    Vec2 normal;
    float v;
  };
  // Lays out a row of segments + 1 vertices per profile point, then joins neighbouring rows. Needs
  // segments above zero, because u divides by it.
  void Revolve(const std::vector<ProfilePoint>& profile, int segments) {
    const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (const auto& p : profile) {
      // The last column repeats the first one's place with u = 1 instead of 0; shared vertices
      // would squeeze the whole texture backwards into the last segment.
      for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        const float angle = u * 2 * kPi;
        const float cx = std::cos(angle);
        const float cz = std::sin(angle);
        Vertex({p.radius * cx, p.y, p.radius * cz}, {p.normal.x * cx, p.normal.y, p.normal.x * cz}, {u, p.v});
      }
    }
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
      for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // With 24 segments a row has 25 vertices, so the first quad of a fresh mesh joins 0, 1, 26
        // and 25.
        const std::uint32_t a = first + r * columns + s;
        const std::uint32_t b = a + 1;
        const std::uint32_t c = a + columns + 1;
        const std::uint32_t d = a + columns;
        Quad(a, b, c, d);
      }
    }
  }

  // A flat disc at height y facing up (+1) or down (-1).
  void Disc(float radius, float y, float facing, int segments) {
    const Vec3 normal{0, facing, 0};
    const auto centre = Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    std::uint32_t previous = 0;
    for (int s = 0; s <= segments; ++s) {
      const float angle = static_cast<float>(s) / static_cast<float>(segments) * 2 * kPi;
      const float cx = std::cos(angle);
      const float cz = std::sin(angle);
      const auto current = Vertex({radius * cx, y, radius * cz}, normal, {0.5f + 0.5f * cx, 0.5f + 0.5f * cz});
      if (s > 0) Triangle(centre, previous, current);
      previous = current;
    }
  }

  Mesh Take() {
    // Take gives the mesh away, so it must be the last call on a builder.
    mesh_.Finish();
    return std::move(mesh_);
  }

 private:
  Mesh mesh_;
};

int AtLeast(int value, int minimum) { return value < minimum ? minimum : value; }

}  // namespace

Mesh Box() {
  Builder b("primitive:box");
  // Each face: its normal and two axes spanning it.
  const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // An up axis parallel to the normal would make the cross product zero and collapse the face,
    // so top and bottom use z. For n = (1, 0, 0) side becomes (0, 0, -1).
    const Vec3 up = std::abs(n.y) > 0.5f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 side = glm::cross(up, n);
    const Vec3 centre = n * 0.5f;
    const auto v0 = b.Vertex(centre - side * 0.5f - up * 0.5f, n, {0, 0});
    const auto v1 = b.Vertex(centre + side * 0.5f - up * 0.5f, n, {1, 0});
    const auto v2 = b.Vertex(centre + side * 0.5f + up * 0.5f, n, {1, 1});
    const auto v3 = b.Vertex(centre - side * 0.5f + up * 0.5f, n, {0, 1});
    b.Quad(v0, v1, v2, v3);
  }
  return b.Take();
}

Mesh Sphere(int segments, int rings) {
  segments = AtLeast(segments, 3);
  rings = AtLeast(rings, 2);
  Builder b("primitive:sphere");
  std::vector<Builder::ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    // Theta runs from 0 at the top to pi at the bottom. With 16 rings, r = 8 gives radius 0.5, y
    // about 0 and v = 0.5.
    const float theta = static_cast<float>(r) / static_cast<float>(rings) * kPi;
    const Vec2 n{std::sin(theta), std::cos(theta)};
    profile.push_back({0.5f * n.x, 0.5f * n.y, n, 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
  }
  b.Revolve(profile, segments);
  return b.Take();
}

Mesh Cylinder(int segments) {
  segments = AtLeast(segments, 3);
  Builder b("primitive:cylinder");
  b.Revolve({{0.5f, 0.5f, {1, 0}, 1}, {0.5f, -0.5f, {1, 0}, 0}}, segments);
  b.Disc(0.5f, 0.5f, 1, segments);
  b.Disc(0.5f, -0.5f, -1, segments);
  return b.Take();
}

Mesh Capsule(int segments, int ringsPerCap) {
  segments = AtLeast(segments, 3);
  ringsPerCap = AtLeast(ringsPerCap, 1);
  Builder b("primitive:capsule");
  std::vector<Builder::ProfilePoint> profile;
  // The last point's index, so that v ends at 0. With 8 rings per cap there are 18 points,
  // numbered 0 to 17.
  const int total = 2 * ringsPerCap + 1;
  int index = 0;
  auto add = [&](float theta, float centreY) {
    const Vec2 n{std::sin(theta), std::cos(theta)};
    profile.push_back({0.5f * n.x, centreY + 0.5f * n.y, n, 1.0f - static_cast<float>(index++) / static_cast<float>(total)});
  };
  // The equator is added twice, at y = 0.5 here and at y = -0.5 by the next loop; the quads
  // between the two form the straight side.
  for (int r = 0; r <= ringsPerCap; ++r) add(static_cast<float>(r) / static_cast<float>(ringsPerCap) * kPi / 2, 0.5f);
  for (int r = 0; r <= ringsPerCap; ++r)
    add(kPi / 2 + static_cast<float>(r) / static_cast<float>(ringsPerCap) * kPi / 2, -0.5f);
  b.Revolve(profile, segments);
  return b.Take();
}

Mesh Cone(int segments) {
  segments = AtLeast(segments, 3);
  Builder b("primitive:cone");
  // Perpendicular to the side, which runs along (0.5, -1): its dot product with (1, 0.5) is 0.
  const Vec2 slope = glm::normalize(Vec2(1.0f, 0.5f));
  b.Revolve({{0, 0.5f, slope, 1}, {0.5f, -0.5f, slope, 0}}, segments);
  b.Disc(0.5f, -0.5f, -1, segments);
  return b.Take();
}

Mesh Plane(int subdivisions) {
  subdivisions = AtLeast(subdivisions, 1);
  Builder b("primitive:plane");
  const auto columns = static_cast<std::uint32_t>(subdivisions + 1);
  for (int z = 0; z <= subdivisions; ++z) {
    for (int x = 0; x <= subdivisions; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(subdivisions);
      const float v = static_cast<float>(z) / static_cast<float>(subdivisions);
      b.Vertex({u - 0.5f, 0, v - 0.5f}, {0, 1, 0}, {u, v});
    }
  }
  for (std::uint32_t z = 0; z < static_cast<std::uint32_t>(subdivisions); ++z) {
    for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(subdivisions); ++x) {
      // With 2 subdivisions a row has 3 vertices, and the cell at x = 1, z = 1 uses 4, 5, 8 and 7.
      const std::uint32_t a = z * columns + x;
      b.Quad(a, a + 1, a + columns + 1, a + columns);
    }
  }
  return b.Take();
}

std::optional<Mesh> ByKind(std::string_view kind) {
  // Names match exactly, without the "primitive:" prefix the meshes carry, and the shapes use
  // their default counts.
  if (kind == "box") return Box();
  if (kind == "sphere") return Sphere();
  if (kind == "cylinder") return Cylinder();
  if (kind == "capsule") return Capsule();
  if (kind == "cone") return Cone();
  if (kind == "plane") return Plane();
  return std::nullopt;
}

}  // namespace burrow::primitives
