/*
 * Collects boxes, columns and blobs as triangles, bakes light into their vertices and writes the
 * result as a glTF file with its binary buffer. Begin sets the part and place that later shapes
 * belong to, and Current turns these and the shape's layer into the batch that receives the
 * vertices. A shape that occludes also leaves a box in a list shared by the whole level, which
 * Bake traces rays against. So Bake has to run once every shape and window is in, and Write after
 * Bake, since it exports the colours as it finds them.
 */
#include "tools/level/level_mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace burrow::level {

namespace {

constexpr float kPi = 3.14159265358979f;

// Turns about z first, then x, then y, as the rightmost matrix acts first. Another order gives a
// different pose as soon as two of the angles are non-zero.
glm::mat4 Euler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::rotate(glm::mat4(1), r.y, {0, 1, 0}) * glm::rotate(glm::mat4(1), r.x, {1, 0, 0}) *
         glm::rotate(glm::mat4(1), r.z, {0, 0, 1});
}

glm::vec3 Point(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1)); }
// Normalised again because an inverse transpose changes the length of a normal when the frame
// scales.
glm::vec3 Direction(const glm::mat3& normalMatrix, const glm::vec3& n) { return glm::normalize(normalMatrix * n); }

// Faces longer than a metre get at least one row of inner vertices: a short panel between
// two contacts (under a sill, down to the floor) is not dark all over.
int Cells(float length, float cell) {
  // A cell size of zero or less turns the subdivision off, even for long faces.
  if (cell <= 0) return 1;
  // The small subtraction keeps rounding from adding a cell when the length is a whole multiple: 3
  // m in cells of 0.5 m stays 6 even if the division gives 6.0001. A 1.2 m face with 2 m cells
  // would get 1 and is raised to 2.
  return std::max(length > 1.0f ? 2 : 1, static_cast<int>(std::ceil(length / cell - 1e-3f)));
}

// Cosine-weighted directions over the hemisphere about +z: the same set for every vertex.
std::vector<glm::vec3> HemisphereRays(int count) {
  std::vector<glm::vec3> rays;
  for (int i = 0; i < count; ++i) {
    // Hammersley points: i / n and the bit-reversed i.
    std::uint32_t bits = static_cast<std::uint32_t>(i);
    // Reverses the 32 bits by swapping halves, then single bits, pairs, nibbles and bytes. Scaled
    // by 2^-32 below, i = 1, 2, 3 give v = 0.5, 0.25, 0.75, so successive rays spread round the
    // circle.
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    // The half step keeps u strictly between 0 and 1, so no ray lies in the surface itself: with
    // 40 rays the flattest has u = 0.9875 and z of about 0.11. Taking sqrt(u) as the radius
    // spreads points evenly over the disc, and lifting them to the sphere is what makes the set
    // cosine-weighted.
    const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
    const float v = static_cast<float>(bits) * 2.3283064e-10f;
    const float r = std::sqrt(u), phi = 2 * kPi * v;
    rays.emplace_back(r * std::cos(phi), r * std::sin(phi), std::sqrt(std::max(0.0f, 1 - u)));
  }
  return rays;
}

// Eases from 0 at edge0 to 1 at edge1 and stays flat outside them. The edges must differ, since
// their difference is the divisor.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

// Only records the state: no mesh exists until a shape asks Current for a batch. The part name
// becomes the prefix of the mesh names, so using it again adds to the same meshes.
void LevelMesh::Begin(const std::string& part, Place place) {
  current_ = part;
  place_ = place;
}

// With part "Kitchen", a Shell shape goes to "KitchenShell" and other indoor layers to
// "KitchenFurniture", while Outside shapes of every part share "Exterior". Creates the batch if it
// is new, so a batch can exist without triangles.
LevelMesh::Batch& LevelMesh::Current(const std::string& material, Layer layer) {
  const std::string mesh = layer == Layer::Outside ? "Exterior" : current_ + (layer == Layer::Shell ? "Shell" : "Furniture");
  // Written on each call, so the last shape decides for the whole mesh: a part begun again with
  // another place changes how all its earlier vertices are baked.
  kinds_[mesh] = {layer, layer != Layer::Outside && place_ == Place::Indoors};
  // Materials that map to the same surface share one batch and differ only in their vertices' tint
  // and texture coordinates.
  const std::string& surface = Mapping(material).surface;
  return meshes_[mesh][surface.empty() ? material : surface];
}

// Unmapped materials get a shared default, static so that the returned reference stays valid.
const SurfaceMapping& LevelMesh::Mapping(const std::string& material) const {
  static const SurfaceMapping plain;
  const auto it = mappings_.find(material);
  return it == mappings_.end() ? plain : it->second;
}

// Shell meshes cast none, and neither does a name that no shape has used.
bool LevelMesh::CastsShadows(const std::string& mesh) const {
  const auto it = kinds_.find(mesh);
  return it != kinds_.end() && it->second.layer != Layer::Shell;
}

// With a tile size the texture is projected from world space along the face's dominant axis, so it
// runs on across neighbouring boxes. At tile 2, the point x = 3, y = 1 on a wall facing z gets
// (1.5, -0.5). Without one, the caller's `fit` is used.
glm::vec2 LevelMesh::Uv(const std::string& material, const glm::vec3& world, const glm::vec3& worldFace,
                        const glm::vec2& fit) const {
  const SurfaceMapping& mapping = Mapping(material);
  glm::vec2 uv = fit;
  if (mapping.tile > 0) {
    // Ties go to y, then to x, so a face at exactly 45 degrees between up and sideways is mapped
    // like a floor.
    const glm::vec3 a = glm::abs(worldFace);
    // glTF's v runs down the image: up the world is up the picture.
    if (a.y >= a.x && a.y >= a.z) uv = {world.x, world.z};
    else if (a.x >= a.z) uv = {world.z, -world.y};
    else uv = {world.x, -world.y};
    uv /= mapping.tile;
  }
  if (mapping.turn) uv = {uv.y, uv.x};
  return uv;
}

// Adds a convex polygon of at least three corners as a fan from the first: four corners give (0,
// 1, 2) and (0, 2, 3). The corners may go round either way, as `outward` settles the winding, but
// they must go round in order.
void LevelMesh::Emit(Batch& batch, const std::vector<Vertex>& corners, const glm::vec3& outward) {
  const auto base = static_cast<std::uint32_t>(batch.vertices.size());
  batch.vertices.insert(batch.vertices.end(), corners.begin(), corners.end());
  // Front faces wind clockwise seen from the front: cross(b - a, c - a) points out.
  const glm::vec3 cross = glm::cross(corners[1].position - corners[0].position, corners[2].position - corners[0].position);
  const bool flip = glm::dot(cross, outward) < 0;
  for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
    const std::uint32_t b = base + static_cast<std::uint32_t>(i), c = b + 1;
    batch.indices.insert(batch.indices.end(), {base, flip ? c : b, flip ? b : c});
  }
}

// Takes the matrix that carries the cube from -0.5 to 0.5 into the world. The inverse lets Trace
// test a turned box as a plain cube, and the world bounds let Bake drop distant boxes cheaply. The
// matrix must be invertible, so no side may be zero.
void LevelMesh::AddOccluder(const glm::mat4& unitToWorld) {
  Occluder o{glm::inverse(unitToWorld), glm::vec3(1e30f), glm::vec3(-1e30f)};
  for (int i = 0; i < 8; ++i) {
    // The low three bits of i pick the signs of x, y and z: i = 5 is the corner (+, -, +).
    const glm::vec3 p = Point(unitToWorld, {i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    o.low = glm::min(o.low, p);
    o.high = glm::max(o.high, p);
  }
  occluders_.push_back(o);
}

void LevelMesh::Box(const std::string& material, const glm::vec3& centre, const glm::vec3& size,
                    const ShapeOptions& options, const glm::vec3& euler, const glm::mat4& parent) {
  // The frame leaves the size out: positions are scaled by hand, so the bevel keeps the same width
  // on every side. Only the occluder needs the size in its matrix, and it ignores the bevel.
  const glm::mat4 frame = parent * glm::translate(glm::mat4(1), centre) * Euler(euler);
  const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(frame)));
  if (options.occludes) AddOccluder(frame * glm::scale(glm::mat4(1), size));
  Batch& batch = Current(material, options.layer);
  const glm::vec3 tint = Tint(material, options);
  const glm::vec3 h = size * 0.5f;
  // A chamfer under two centimetres hardly shows at a phone's resolution, and every one costs
  // the software rasteriser 32 more triangles.
  const float b = options.bevel < 0.02f ? 0.0f : std::min({options.bevel, h.x * 0.9f, h.y * 0.9f, h.z * 0.9f});
  // Half the extent of the flat faces. The bevel is capped at 0.9 of the smallest half size so
  // that this stays above zero: a board 0.05 thick with a bevel of 0.03 gets 0.0225, leaving
  // 0.0025.
  const glm::vec3 inner = h - glm::vec3(b);
  // Takes the shading normal and the face apart, since they differ on a chamfer: the texture there
  // is projected as on the face the vertex touches, and so runs over the edge without a jump.
  const auto vertex = [&](const glm::vec3& local, const glm::vec3& normal, const glm::vec3& face) {
    const glm::vec3 world = Point(frame, local);
    const glm::vec3 worldFace = Direction(normals, face);
    // Once over the face: the face's own two axes, from its lower corner.
    const glm::vec3 t = (local + h) / glm::max(size, glm::vec3(1e-6f));
    // Opposite side faces run u in opposite directions along the box, and v is 0 at the top edge
    // of the sides.
    glm::vec2 fit = std::abs(face.x) > 0.5f ? glm::vec2(face.x > 0 ? 1 - t.z : t.z, 1 - t.y)
                    : std::abs(face.y) > 0.5f ? glm::vec2(t.x, t.z)
                                              : glm::vec2(face.z > 0 ? t.x : 1 - t.x, 1 - t.y);
    return Vertex{world, Direction(normals, normal), Uv(material, world, worldFace, fit), tint};
  };
  // The six flat faces, inset by the bevel and cut into cells.
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      // Bits 0 to 5 stand for +x, -x, +y, -y, +z, -z, so a mask of 4 keeps only the top. The mask
      // covers the flat faces alone; chamfers are added whatever it says.
      if (!(options.faces & (1u << (axis * 2 + side)))) continue;
      glm::vec3 n(0);
      n[axis] = side ? -1.0f : 1.0f;
      const int i = (axis + 1) % 3, j = (axis + 2) % 3;
      // Light is baked per vertex, so the cell size sets how fine a shadow the face can show.
      const int ci = Cells(2 * inner[i], options.cell), cj = Cells(2 * inner[j], options.cell);
      const glm::vec3 outward = Direction(normals, n);
      std::vector<Vertex> grid;
      for (int y = 0; y <= cj; ++y)
        for (int x = 0; x <= ci; ++x) {
          glm::vec3 p = n * h[axis];
          p[i] = -inner[i] + 2 * inner[i] * static_cast<float>(x) / static_cast<float>(ci);
          p[j] = -inner[j] + 2 * inner[j] * static_cast<float>(y) / static_cast<float>(cj);
          grid.push_back(vertex(p, n, n));
        }
      const auto base = static_cast<std::uint32_t>(batch.vertices.size());
      batch.vertices.insert(batch.vertices.end(), grid.begin(), grid.end());
      const auto at = [&](int x, int y) { return base + static_cast<std::uint32_t>(y * (ci + 1) + x); };
      // Compares the first cell's two edges with the outward normal, in world space, so a parent
      // that mirrors still gets the right winding. The answer holds for the whole grid because the
      // face is flat.
      const glm::vec3 cross = glm::cross(grid[1].position - grid[0].position, grid[ci + 1].position - grid[0].position);
      const bool flip = glm::dot(cross, outward) < 0;
      for (int y = 0; y < cj; ++y)
        for (int x = 0; x < ci; ++x) {
          const std::uint32_t a = at(x, y), r = at(x + 1, y), u = at(x, y + 1), d = at(x + 1, y + 1);
          if (flip) batch.indices.insert(batch.indices.end(), {a, u, r, r, u, d});
          else batch.indices.insert(batch.indices.end(), {a, r, u, r, d, u});
        }
    }
  if (b <= 0) return;
  // The chamfers: a strip along each of the twelve edges, a triangle at each of the corners.
  const auto faceNormal = [](int axis, float sign) {
    glm::vec3 n(0);
    n[axis] = sign;
    return n;
  };
  // `axis` runs along the edge, and the two signs choose one of the four edges parallel to it.
  for (int axis = 0; axis < 3; ++axis) {
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    for (const float si : {-1.0f, 1.0f})
      for (const float sj : {-1.0f, 1.0f}) {
        const glm::vec3 ni = faceNormal(i, si), nj = faceNormal(j, sj);
        const glm::vec3 mid = glm::normalize(ni + nj);
        std::vector<Vertex> strip;
        for (const float sa : {-1.0f, 1.0f}) {
          // One point lies on the rim of each of the two faces that meet at the edge, exactly
          // where their inset grids end, so there is no gap.
          glm::vec3 onI(0), onJ(0);
          onI[axis] = onJ[axis] = sa * inner[axis];
          onI[i] = si * h[i];
          onI[j] = sj * inner[j];
          onJ[i] = si * inner[i];
          onJ[j] = sj * h[j];
          // When round, each side keeps the normal of its own face and the shading blends across
          // the strip; otherwise both take the mean normal and the chamfer looks flat.
          strip.push_back(vertex(onI, options.round ? ni : mid, ni));
          strip.push_back(vertex(onJ, options.round ? nj : mid, nj));
        }
        // The points were pushed in a zigzag between the two faces, so the last two are swapped to
        // go round the quad instead of crossing it.
        Emit(batch, {strip[0], strip[1], strip[3], strip[2]}, Direction(normals, mid));
      }
  }
  // The bits of c choose the corner, and each point is where one face's flat part ends. For a cube
  // of side 1 with a bevel of 0.1, c = 7 joins (0.5, 0.4, 0.4), (0.4, 0.5, 0.4) and (0.4, 0.4,
  // 0.5).
  for (int c = 0; c < 8; ++c) {
    const glm::vec3 s(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
    std::vector<Vertex> tri;
    for (int axis = 0; axis < 3; ++axis) {
      glm::vec3 p = s * inner;
      p[axis] = s[axis] * h[axis];
      const glm::vec3 n = faceNormal(axis, s[axis]);
      tri.push_back(vertex(p, options.round ? n : glm::normalize(s), n));
    }
    Emit(batch, tri, Direction(normals, s));
  }
}

// Builds an upright, possibly tapering column on `base`, closed at the top but open below. The
// height must not be zero, since the slope divides by it, and a cap needs at least three segments.
void LevelMesh::Column(const std::string& material, const glm::vec3& base, float height, float bottom, float top,
                       int segments, const ShapeOptions& options) {
  if (options.occludes) {
    // A square of side 1.4 r just fits in a circle of radius r (the exact figure is the square
    // root of 2), so the occluder keeps within the wider end.
    const float r = std::max(bottom, top) * 1.4f;
    AddOccluder(glm::translate(glm::mat4(1), base + glm::vec3(0, height / 2, 0)) * glm::scale(glm::mat4(1), {r, height, r}));
  }
  Batch& batch = Current(material, options.layer);
  const glm::vec3 tint = Tint(material, options);
  // Tilts the normals to stand square on a tapering side: from radius 0.3 to 0.1 over a height of
  // 1 they lean up by 0.2 for each 1 outwards.
  const float slope = (bottom - top) / height;
  for (int s = 0; s < segments; ++s) {
    std::vector<Vertex> quad;
    for (const auto& [k, y, r] : {std::tuple{s, 0.0f, bottom}, std::tuple{s + 1, 0.0f, bottom}, std::tuple{s + 1, height, top},
                                  std::tuple{s, height, top}}) {
      const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
      const glm::vec3 out(std::sin(a), 0, std::cos(a));
      const glm::vec3 p = base + out * r + glm::vec3(0, y, 0);
      // The sides wrap the texture twice round and once per 1.5 m of height, whatever the
      // material's mapping says. The last quad ends at u = 2, not back at 0, because quads do not
      // share vertices.
      const glm::vec2 uv{static_cast<float>(k) / static_cast<float>(segments) * 2, -y / 1.5f};
      quad.push_back({p, glm::normalize(out + glm::vec3(0, slope, 0)), uv, tint});
    }
    const float mid = 2 * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
    Emit(batch, quad, {std::sin(mid), 0, std::cos(mid)});
  }
  // A column that ends in a point has no cap. An untiled material gets (0, 0) at every cap vertex,
  // so a single point of its texture colours the whole cap.
  if (top > 0) {
    std::vector<Vertex> cap;
    for (int s = 0; s < segments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 p = base + glm::vec3(std::sin(a) * top, height, std::cos(a) * top);
      cap.push_back({p, {0, 1, 0}, Uv(material, p, {0, 1, 0}, {0, 0}), tint});
    }
    Emit(batch, cap, {0, 1, 0});
  }
}

void LevelMesh::Blob(const std::string& material, const glm::vec3& centre, const glm::vec3& radii, int segments,
                     const ShapeOptions& options) {
  // The box inside the ellipsoid occludes: a little less than the shape, never more.
  if (options.occludes)
    AddOccluder(glm::translate(glm::mat4(1), centre) * glm::scale(glm::mat4(1), radii * 1.5f));
  Batch& batch = Current(material, options.layer);
  const glm::vec3 tint = Tint(material, options);
  const int rings = std::max(3, segments / 2);
  const auto base = static_cast<std::uint32_t>(batch.vertices.size());
  // The last column of vertices repeats the first in place, so that u can reach 3 at the seam
  // instead of running backwards to 0 within one segment.
  for (int ring = 0; ring <= rings; ++ring)
    for (int seg = 0; seg <= segments; ++seg) {
      const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
      const float a = 2 * kPi * static_cast<float>(seg) / static_cast<float>(segments);
      const glm::vec3 unit(std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a));
      const glm::vec2 uv{static_cast<float>(seg) / static_cast<float>(segments) * 3,
                         static_cast<float>(ring) / static_cast<float>(rings) * 1.5f};
      // Dividing by the radii gives the true normal of an ellipsoid; the direction from the centre
      // is right only for a sphere. No radius may be zero.
      batch.vertices.push_back({centre + unit * radii, glm::normalize(unit / radii), uv, tint});
    }
  // Rings run from the top down and segments turn from +z towards +x, so (ring, seg),
  // (ring + 1, seg), (ring, seg + 1) winds clockwise seen from outside.
  const auto at = [&](int ring, int seg) { return base + static_cast<std::uint32_t>(ring * (segments + 1) + seg); };
  for (int ring = 0; ring < rings; ++ring)
    for (int seg = 0; seg < segments; ++seg) {
      const std::uint32_t a = at(ring, seg), b = at(ring, seg + 1), c = at(ring + 1, seg), d = at(ring + 1, seg + 1);
      // At each pole a whole ring falls on one point, so one triangle of each quad there has no
      // area and is left out.
      if (ring > 0) batch.indices.insert(batch.indices.end(), {a, c, b});
      if (ring < rings - 1) batch.indices.insert(batch.indices.end(), {b, c, d});
    }
}

// Returns the distance to the nearest candidate, or exactly `reach` when nothing is hit, which
// Bake relies on to count open rays. An origin inside a box gives 0.
float LevelMesh::Trace(const glm::vec3& origin, const glm::vec3& direction, float reach,
                       const std::vector<const Occluder*>& candidates) const {
  float nearest = reach;
  for (const Occluder* o : candidates) {
    const glm::vec3 from = Point(o->toUnit, origin);
    // Left unnormalised on purpose: t then means the same distance in the box's space as in the
    // world, and hits on different boxes can be compared.
    const glm::vec3 along = glm::mat3(o->toUnit) * direction;
    // Starting from the nearest hit so far rejects boxes that lie behind it.
    float t0 = 0, t1 = nearest;
    bool hit = true;
    for (int a = 0; a < 3 && hit; ++a) {
      // A ray parallel to a pair of faces never crosses them, so it can hit only if it starts
      // between them; dividing here would blow up.
      if (std::abs(along[a]) < 1e-9f) {
        hit = std::abs(from[a]) <= 0.5f;
        continue;
      }
      // For a unit cube at the origin and a ray from z = 2 towards -z, the two planes give 2.5 and
      // 1.5; after the swap the ray is inside from 1.5 to 2.5 and the hit is at 1.5.
      float near = (-0.5f - from[a]) / along[a], far = (0.5f - from[a]) / along[a];
      if (near > far) std::swap(near, far);
      t0 = std::max(t0, near);
      t1 = std::min(t1, far);
      hit = t0 <= t1;
    }
    if (hit) nearest = t0;
  }
  return nearest;
}

// Sets each vertex's colour from its tint, the openness found by the rays and, indoors, the
// windows. It starts from the tint each time, so baking again replaces the earlier light and does
// not darken it further.
void LevelMesh::Bake() {
  constexpr int kRays = 40;
  constexpr float kReach = 14, kOcclusionReach = 1.0f, kContact = 0.04f;
  const std::vector<glm::vec3> rays = HemisphereRays(kRays);
  std::vector<const Occluder*> candidates;
  // The sun vector is the way the light travels, hence the minus. A zero vector means no sun and
  // also switches off the bounced light below.
  const glm::vec3 toSun = glm::length(sun_) > 0 ? -glm::normalize(sun_) : glm::vec3(0);
  for (auto& [meshName, batches] : meshes_) {
    const bool indoors = kinds_.at(meshName).indoors;
    for (auto& [material, batch] : batches)
      for (Vertex& v : batch.vertices) {
        // Lifted off the surface so that rays do not hit the very box the vertex belongs to.
        const glm::vec3 origin = v.position + v.normal * 0.03f;
        candidates.clear();
        for (const Occluder& o : occluders_) {
          const glm::vec3 nearest = glm::clamp(origin, o.low, o.high);
          if (glm::dot(nearest - origin, nearest - origin) >= kReach * kReach) continue;
          // A box the vertex only just dips into along the surface (a wall's foot under the
          // floor's top, a panel's edge under a sill) is a contact, not a cover: leave it out.
          // A box it sits under face to face (the floor under a crate) still covers it.
          const glm::vec3 unit = Point(o.toUnit, origin);
          // Distance to the nearer face on each axis, in the box's own units; all three are
          // positive only when the origin is inside.
          const glm::vec3 inside = glm::vec3(0.5f) - glm::abs(unit);
          if (glm::all(glm::greaterThan(inside, glm::vec3(0)))) {
            const glm::mat3 toWorld = glm::inverse(glm::mat3(o.toUnit));
            int axis = 0;
            float depth = 1e30f;
            for (int a = 0; a < 3; ++a)
              if (const float d = inside[a] * glm::length(toWorld[a]); d < depth) {
                depth = d;
                axis = a;
              }
            glm::vec3 face(0);
            face[axis] = unit[axis] > 0 ? 1.0f : -1.0f;
            const glm::vec3 faceNormal = glm::normalize(glm::transpose(glm::mat3(o.toUnit)) * face);
            // A wall's foot just inside the floor has a level normal against the floor's upward
            // face, the dot is 0 and the floor is skipped. A floor vertex under a crate gives a
            // dot of -1, so the crate stays and every ray ends at 0.
            if (depth < kContact && std::abs(glm::dot(faceNormal, v.normal)) < 0.5f) continue;
          }
          candidates.push_back(&o);
        }
        // A frame about the normal for the ray set.
        const glm::vec3 n = v.normal;
        // The helper axis changes for normals close to vertical, where a cross product with y
        // would shrink to nothing and could not be normalised.
        const glm::vec3 side = glm::normalize(glm::cross(std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), n));
        const glm::vec3 up = glm::cross(n, side);
        float occlusion = 0, open = 0;
        for (const glm::vec3& r : rays) {
          const glm::vec3 direction = side * r.x + up * r.y + n * r.z;
          const float t = Trace(origin, direction, kReach, candidates);
          // Close hits count more: one at 0.25 m adds 0.75, one at 1 m or beyond adds nothing. The
          // rays are already cosine-weighted, so a plain average is enough.
          if (t < kOcclusionReach) occlusion += 1 - t / kOcclusionReach;
          if (t >= kReach) open += 1;
        }
        occlusion /= kRays;
        open /= kRays;
        // Light through the windows of the vertex's own storey, falling off with distance and
        // brighter on what faces them.
        float window = 0;
        // Each window counts by area, facing (0.2 to 1) and distance; nothing tests whether a wall
        // stands between. A window of 1.2 square metres, faced squarely from 2 m, adds 1.2 / (4 +
        // 4) = 0.15. The 4 keeps the sum bounded right beside the glass.
        for (const LightOpening& w : windows_) {
          if (!indoors) break;
          const glm::vec3 to = w.centre - v.position;
          if (std::abs(to.y) > 2.6f) continue;
          const float d2 = glm::dot(to, to);
          const float facing = 0.6f + 0.4f * glm::dot(n, to / std::sqrt(std::max(d2, 1e-6f)));
          window += w.size.x * w.size.y * facing / (4 + d2);
        }
        // Outdoors the light reaches its full value once 30% of the rays are open. Indoors it is
        // replaced below.
        float light = 0.68f + 0.32f * SmoothStep(0, 0.3f, open);
        if (indoors) {
          // A room is lit from its windows; what faces away from the sun, which the real-time
          // light leaves to the ambient alone, takes the light the room throws back.
          const float room = 0.62f + 0.38f * std::min(window + open, 1.0f);
          const float away = 1 - std::max(glm::dot(n, toSun), 0.0f);
          // A surface turned away from the sun gets up to 3.3 times the room's light: with window
          // + open at 0.5, room is 0.81 and light about 2.67.
          light = room * (1 + (glm::length(toSun) > 0 ? 2.3f * away * away : 0.0f));
        }
        // The light is linear; the tint, like every colour, is sRGB, so the light goes in encoded.
        const glm::vec3 rgb = v.tint * std::pow(light, 1 / 2.2f) / kHeadroom;
        // Light can exceed 1, so the colour is stored divided by kHeadroom and clipped only beyond
        // that. Alpha carries the contact shading: an occlusion of 0.3 gives 0.61, and from about
        // 0.65 it stays at 0.15.
        v.colour = glm::vec4(glm::min(rgb, glm::vec3(1)), std::clamp(1 - 1.3f * occlusion, 0.15f, 1.0f));
      }
  }
}

// Lists the batch keys, which are surface names where a mapping gives one, in the order in which
// Write emits the primitives. Both skip batches without triangles, so the positions match.
std::vector<std::string> LevelMesh::Materials(const std::string& mesh) const {
  std::vector<std::string> names;
  const auto it = meshes_.find(mesh);
  if (it == meshes_.end()) return names;
  for (const auto& [material, batch] : it->second)
    if (!batch.indices.empty()) names.push_back(material);
  return names;
}

std::vector<std::string> LevelMesh::MeshNames() const {
  std::vector<std::string> names;
  for (const auto& [name, batches] : meshes_)
    if (!Materials(name).empty()) names.push_back(name);
  return names;
}

std::size_t LevelMesh::vertexCount() const {
  std::size_t count = 0;
  for (const auto& [name, batches] : meshes_)
    for (const auto& [material, batch] : batches) count += batch.vertices.size();
  return count;
}

// Exports only meshes that have triangles, as `name`.gltf beside `name`.bin, and returns false if
// either file cannot be opened or written.
bool LevelMesh::Write(const std::filesystem::path& dir, const std::string& name) const {
  using nlohmann::json;
  // glTF is right-handed: x is mirrored and each triangle's winding reversed on the way out,
  // as the engine's reader undoes on the way in.
  std::vector<std::uint8_t> bytes;
  json views = json::array(), accessors = json::array(), meshes = json::array(), materials = json::array();
  // Appends one array to the buffer with its own view and accessor, and returns the accessor's
  // index. Padding to four bytes first keeps the offsets aligned as glTF demands; `extra` adds the
  // bounds that it requires for positions.
  const auto add = [&](const void* data, std::size_t size, std::size_t count, int componentType, const char* type,
                       int target, json extra = json::object()) {
    while (bytes.size() % 4) bytes.push_back(0);
    const std::size_t offset = bytes.size();
    bytes.resize(offset + size);
    std::memcpy(bytes.data() + offset, data, size);
    views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}, {"target", target}});
    json accessor = {{"bufferView", views.size() - 1}, {"componentType", componentType}, {"count", count}, {"type", type}};
    accessor.update(extra);
    accessors.push_back(accessor);
    return accessors.size() - 1;
  };
  constexpr int kFloat = 5126, kUnsignedInt = 5125, kArray = 34962, kElements = 34963;
  for (const std::string& meshName : MeshNames()) {
    json primitives = json::array();
    for (const auto& [material, batch] : meshes_.at(meshName)) {
      if (batch.indices.empty()) continue;
      std::vector<float> positions, normals, uvs, colours;
      glm::vec3 low(1e30f), high(-1e30f);
      for (const Vertex& v : batch.vertices) {
        // The bounds are taken after the mirroring, so they match the exported positions.
        const glm::vec3 p{-v.position.x, v.position.y, v.position.z};
        low = glm::min(low, p);
        high = glm::max(high, p);
        positions.insert(positions.end(), {p.x, p.y, p.z});
        normals.insert(normals.end(), {-v.normal.x, v.normal.y, v.normal.z});
        uvs.insert(uvs.end(), {v.uv.x, v.uv.y});
        colours.insert(colours.end(), {v.colour.x, v.colour.y, v.colour.z, v.colour.w});
      }
      std::vector<std::uint32_t> indices = batch.indices;
      // Works on a copy, so the batch keeps its winding and can be written again.
      for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
      const std::size_t count = batch.vertices.size();
      const json bounds = {{"min", {low.x, low.y, low.z}}, {"max", {high.x, high.y, high.z}}};
      json attributes = {
          {"POSITION", add(positions.data(), positions.size() * 4, count, kFloat, "VEC3", kArray, bounds)},
          {"NORMAL", add(normals.data(), normals.size() * 4, count, kFloat, "VEC3", kArray)},
          {"TEXCOORD_0", add(uvs.data(), uvs.size() * 4, count, kFloat, "VEC2", kArray)},
          {"COLOR_0", add(colours.data(), colours.size() * 4, count, kFloat, "VEC4", kArray)}};
      const auto index = add(indices.data(), indices.size() * 4, indices.size(), kUnsignedInt, "SCALAR", kElements);
      // Each primitive gets its own material entry, so a name recurs when several meshes use it;
      // the index is simply that of the entry just added.
      materials.push_back({{"name", material}});
      primitives.push_back({{"attributes", attributes}, {"indices", index}, {"material", materials.size() - 1}});
    }
    meshes.push_back({{"name", meshName}, {"primitives", primitives}});
  }
  json nodes = json::array(), roots = json::array();
  // One root node per mesh, with the same name and index, so meshes can be found by node name.
  for (std::size_t i = 0; i < meshes.size(); ++i) {
    nodes.push_back({{"name", meshes[i]["name"]}, {"mesh", i}});
    roots.push_back(i);
  }
  const json document = {{"asset", {{"version", "2.0"}, {"generator", "burrow level tool"}}},
                         {"scene", 0},
                         {"scenes", json::array({{{"nodes", roots}}})},
                         {"nodes", nodes},
                         {"meshes", meshes},
                         {"materials", materials},
                         {"accessors", accessors},
                         {"bufferViews", views},
                         {"buffers", json::array({{{"byteLength", bytes.size()}, {"uri", name + ".bin"}}})}};
  // An error here is dropped because a missing directory makes the streams fail to open, which the
  // return value reports.
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  std::ofstream bin(dir / (name + ".bin"), std::ios::binary | std::ios::trunc);
  bin.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream text(dir / (name + ".gltf"), std::ios::binary | std::ios::trunc);
  text << document.dump(1) << "\n";
  // Flushes before testing, since a full disk may show only when the buffered data is really
  // written.
  return static_cast<bool>(bin.flush()) && static_cast<bool>(text.flush());
}

}  // namespace burrow::level
