/*
 * Builds triangle meshes from distance functions that are negative inside a shape and positive
 * outside. The primitives and the smooth minimum are the pieces from which a caller can compose
 * such a function. Polygonise samples it on a grid, places one vertex in each crossed cell, joins
 * them into quads, smooths them and splits the quads into triangles. CutAlong works on a finished
 * part, splitting triangles where a second field crosses zero while keeping per-triangle tags and
 * any skin weights in step.
 */
#include "tools/models/implicit_surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace burrow::models {

// An estimate rather than the true distance, but its sign is right and it is zero exactly on the
// surface. For a sphere it reduces to |p| - r. With radii (1, 2, 1) and p (0, 4, 0), k0 is 2 and
// k1 is 1, giving 2. At the centre k1 is zero, so the smallest radius is used, negated. No radius
// may be zero.
float EllipsoidDistance(const glm::vec3& p, const glm::vec3& radii) {
  const float k0 = glm::length(p / radii);
  const float k1 = glm::length(p / (radii * radii));
  return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, std::min(radii.y, radii.z));
}

// Distance to two spheres joined by a tangent cone. Lengths are kept scaled by l2 to put off
// square roots and divisions, and il2 scales them back. The two tests pick the cap at b, then the
// cap at a, and otherwise the slanted side. For a (0, 0, 0), b (0, 2, 0), both radii 0.5 and p (0,
// 3, 0), the cap at b gives sqrt(16) / 4 - 0.5 = 0.5.
float RoundConeDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, float ra, float rb) {
  const glm::vec3 ba = b - a;
  const float l2 = glm::dot(ba, ba);
  // With the ends together there is no axis to divide by, so the larger sphere stands for the
  // shape.
  if (l2 < 1e-12f) return glm::length(p - a) - std::max(ra, rb);
  const float rr = ra - rb;
  const float a2 = l2 - rr * rr;
  const float il2 = 1.0f / l2;
  const glm::vec3 pa = p - a;
  const float y = glm::dot(pa, ba);
  const float z = y - l2;
  const glm::vec3 xv = pa * l2 - ba * y;
  const float x2 = glm::dot(xv, xv);
  const float y2 = y * y * l2;
  const float z2 = z * z * l2;
  const float k = std::copysign(1.0f, rr) * rr * rr * x2;
  if (std::copysign(1.0f, z) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - rb;
  if (std::copysign(1.0f, y) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - ra;
  return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - ra;
}

// Equals the plain minimum once a and b differ by blend or more, and dips below it by at most a
// quarter of blend where they are equal. For 1 and 1.2 with blend 0.4, h is 0.5 and the result is
// 0.975.
float SmoothMin(float a, float b, float blend) {
  if (blend <= 0) return std::min(a, b);
  const float h = std::max(blend - std::abs(a - b), 0.0f) / blend;
  return std::min(a, b) - h * h * blend * 0.25f;
}

namespace {

// Central differences, costing six evaluations of the field for each call.
glm::vec3 Gradient(const std::function<float(const glm::vec3&)>& distance, const glm::vec3& p, float step) {
  const glm::vec3 g(distance(p + glm::vec3(step, 0, 0)) - distance(p - glm::vec3(step, 0, 0)),
                    distance(p + glm::vec3(0, step, 0)) - distance(p - glm::vec3(0, step, 0)),
                    distance(p + glm::vec3(0, 0, step)) - distance(p - glm::vec3(0, 0, step)));
  return g / (2 * step);
}

}  // namespace

// The box should enclose the surface with room to spare: quads that would need a cell outside the
// grid are left out, so a surface reaching the border stays open there.
Part Polygonise(const std::function<float(const glm::vec3&)>& distance, const glm::vec3& low, const glm::vec3& high,
                float cell) {
  Part part;
  // Counts samples, one more than cells, with at least one cell on each axis. An extent of 1 with
  // cell 0.3 gives 5 samples and 4 cells, so the grid may reach a little past high.
  const glm::ivec3 n = glm::max(glm::ivec3(glm::ceil((high - low) / cell)) + 1, glm::ivec3(2));
  const auto sampleIndex = [&](int x, int y, int z) { return (static_cast<std::size_t>(z) * n.y + y) * n.x + x; };
  const auto corner = [&](int x, int y, int z) { return low + glm::vec3(x, y, z) * cell; };
  std::vector<float> field(static_cast<std::size_t>(n.x) * n.y * n.z);
  for (int z = 0; z < n.z; ++z)
    for (int y = 0; y < n.y; ++y)
      for (int x = 0; x < n.x; ++x) field[sampleIndex(x, y, z)] = distance(corner(x, y, z));

  // One vertex in every cell the surface crosses, at the mean of its edges' crossings.
  constexpr std::uint32_t kNone = ~0u;
  const glm::ivec3 cells = n - 1;
  const auto cellIndex = [&](int x, int y, int z) { return (static_cast<std::size_t>(z) * cells.y + y) * cells.x + x; };
  std::vector<std::uint32_t> vertexOf(static_cast<std::size_t>(cells.x) * cells.y * cells.z, kNone);
  // Corner numbers are bit masks: bit 0 is x, bit 1 is y and bit 2 is z. Each pair differs in one
  // bit, so it is an edge of the cell.
  static constexpr std::array<std::array<int, 2>, 12> kEdges = {
      {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
  for (int z = 0; z < cells.z; ++z)
    for (int y = 0; y < cells.y; ++y)
      for (int x = 0; x < cells.x; ++x) {
        std::array<float, 8> f{};
        int inside = 0;
        for (int c = 0; c < 8; ++c) {
          f[c] = field[sampleIndex(x + (c & 1), y + ((c >> 1) & 1), z + ((c >> 2) & 1))];
          inside += f[c] < 0;
        }
        if (inside == 0 || inside == 8) continue;
        glm::vec3 sum(0);
        int crossings = 0;
        for (const auto& [a, b] : kEdges) {
          // Exactly zero counts as outside, here and in the quad pass; the two must agree or quads
          // would look for vertices that were never made. Differing signs also keep the division
          // below from being by zero.
          if ((f[a] < 0) == (f[b] < 0)) continue;
          const glm::vec3 pa(a & 1, (a >> 1) & 1, (a >> 2) & 1), pb(b & 1, (b >> 1) & 1, (b >> 2) & 1);
          // Linear interpolation to the zero: values -1 and 3 cross a quarter of the way along.
          sum += pa + (pb - pa) * (f[a] / (f[a] - f[b]));
          ++crossings;
        }
        vertexOf[cellIndex(x, y, z)] = static_cast<std::uint32_t>(part.positions.size());
        part.positions.push_back(corner(x, y, z) + sum / static_cast<float>(crossings) * cell);
      }

  // A quad about every grid edge the surface crosses, joining the four cells around it.
  std::vector<std::array<std::uint32_t, 4>> quads;
  for (int z = 0; z < n.z; ++z)
    for (int y = 0; y < n.y; ++y)
      for (int x = 0; x < n.x; ++x) {
        const bool in = field[sampleIndex(x, y, z)] < 0;
        for (int axis = 0; axis < 3; ++axis) {
          glm::ivec3 to(x, y, z);
          ++to[axis];
          if (to[axis] >= n[axis]) continue;
          if (in == (field[sampleIndex(to.x, to.y, to.z)] < 0)) continue;
          // Taken cyclically so that u, v and axis form a right-handed set. The four cells then
          // run anticlockwise seen from the positive end of the axis, which is the outward side
          // when the edge starts inside.
          const int u = (axis + 1) % 3, v = (axis + 2) % 3;
          glm::ivec3 at(x, y, z);
          if (at[u] < 1 || at[v] < 1 || at[u] >= cells[u] + 1 || at[v] >= cells[v] + 1) continue;
          std::array<std::uint32_t, 4> quad{};
          bool complete = true;
          for (int k = 0; k < 4; ++k) {
            glm::ivec3 c = at;
            c[u] -= (k == 0 || k == 3) ? 1 : 0;
            c[v] -= (k == 0 || k == 1) ? 1 : 0;
            if (c[u] >= cells[u] || c[v] >= cells[v]) {
              complete = false;
              break;
            }
            // The index is valid only because the checks above kept c within the cells on both
            // sides.
            quad[k] = vertexOf[cellIndex(c.x, c.y, c.z)];
            complete &= quad[k] != kNone;
          }
          if (!complete) continue;
          // Wound so that the face looks from inside to outside.
          if (!in) std::swap(quad[1], quad[3]);
          quads.push_back(quad);
        }
      }

  // Relax: each vertex moves halfway to the mean of its neighbours, then back onto the surface.
  std::vector<std::vector<std::uint32_t>> neighbours(part.positions.size());
  for (const auto& q : quads)
    for (int k = 0; k < 4; ++k) {
      auto& list = neighbours[q[k]];
      // Only the two corners next to this one in the quad count, not the diagonal. Adjoining quads
      // share edges, so repeats are dropped to keep the mean unweighted.
      for (const std::uint32_t other : {q[(k + 1) % 4], q[(k + 3) % 4]})
        if (std::find(list.begin(), list.end(), other) == list.end()) list.push_back(other);
    }
  const float step = cell * 0.25f;
  for (int pass = 0; pass < 3; ++pass) {
    // Means are read from the old positions while the copy is changed, so the result does not
    // depend on vertex order.
    std::vector<glm::vec3> moved = part.positions;
    for (std::size_t i = 0; i < moved.size(); ++i) {
      if (neighbours[i].empty()) continue;
      glm::vec3 mean(0);
      for (const std::uint32_t j : neighbours[i]) mean += part.positions[j];
      moved[i] = glm::mix(part.positions[i], mean / static_cast<float>(neighbours[i].size()), 0.5f);
    }
    for (glm::vec3& p : moved)
      for (int newton = 0; newton < 2; ++newton) {
        const glm::vec3 g = Gradient(distance, p, step);
        const float g2 = glm::dot(g, g);
        // A Newton step along the gradient. Dividing by its squared length lets it work for fields
        // that are not true distances: a value of 1 with slope 2 moves the point by 0.5. Where the
        // gradient almost vanishes the point stays put.
        if (g2 > 1e-8f) p -= g * (distance(p) / g2);
      }
    part.positions = std::move(moved);
  }
  for (const glm::vec3& p : part.positions) {
    const glm::vec3 g = Gradient(distance, p, step);
    // The field grows outward, so its gradient is the outward normal; up is used where there is
    // none.
    part.normals.push_back(glm::dot(g, g) > 0 ? glm::normalize(g) : glm::vec3(0, 1, 0));
    part.uvs.emplace_back(p.x, p.y);
  }

  // Each quad split along its shorter diagonal; the faces turned to match the normals.
  for (const auto& q : quads) {
    const auto& p = part.positions;
    const bool first = glm::distance(p[q[0]], p[q[2]]) <= glm::distance(p[q[1]], p[q[3]]);
    const std::array<std::array<std::uint32_t, 3>, 2> triangles =
        first ? std::array<std::array<std::uint32_t, 3>, 2>{{{q[0], q[1], q[2]}, {q[0], q[2], q[3]}}}
              : std::array<std::array<std::uint32_t, 3>, 2>{{{q[0], q[1], q[3]}, {q[1], q[2], q[3]}}};
    for (auto t : triangles) {
      const glm::vec3 face = glm::cross(p[t[1]] - p[t[0]], p[t[2]] - p[t[0]]);
      // Triangles with almost no area have no dependable facing and are dropped.
      if (glm::dot(face, face) < 1e-16f) continue;
      if (glm::dot(face, part.normals[t[0]] + part.normals[t[1]] + part.normals[t[2]]) < 0) std::swap(t[1], t[2]);
      part.indices.insert(part.indices.end(), t.begin(), t.end());
    }
  }
  return part;
}

namespace {

// Blends two vertices' skins: the bones of both, the four heaviest kept.
void MixSkin(const Part& part, std::uint32_t a, std::uint32_t b, float t, glm::u16vec4& joints, glm::vec4& weights) {
  std::array<std::pair<int, float>, 8> pairs{};
  int count = 0;
  const auto add = [&](std::uint16_t bone, float w) {
    // Unused slots have zero weight and must not take a place as bone 0. Eight pairs suffice for
    // four bones from each side.
    if (w <= 0) return;
    for (int i = 0; i < count; ++i)
      if (pairs[static_cast<std::size_t>(i)].first == bone) {
        pairs[static_cast<std::size_t>(i)].second += w;
        return;
      }
    pairs[static_cast<std::size_t>(count++)] = {bone, w};
  };
  for (int c = 0; c < 4; ++c) add(part.joints[a][c], part.weights[a][c] * (1 - t));
  for (int c = 0; c < 4; ++c) add(part.joints[b][c], part.weights[b][c] * t);
  // Stable, so equal weights keep the order in which they were added and the choice of four is
  // repeatable.
  std::stable_sort(pairs.begin(), pairs.begin() + count, [](const auto& x, const auto& y) { return x.second > y.second; });
  joints = glm::u16vec4(0);
  weights = glm::vec4(0);
  float sum = 0;
  for (int c = 0; c < std::min(count, 4); ++c) {
    joints[c] = static_cast<std::uint16_t>(pairs[static_cast<std::size_t>(c)].first);
    weights[c] = pairs[static_cast<std::size_t>(c)].second;
    sum += weights[c];
  }
  // Dropping the lighter bones can leave less than a whole, so the rest are scaled to sum to 1
  // again.
  if (sum > 0) weights /= sum;
}

}  // namespace

// After this no triangle has corners strictly on both sides of the field's zero. The tags must
// hold one entry per triangle on entry and do so again on return; each piece inherits the tag of
// the triangle it came from.
void CutAlong(Part& part, std::vector<int>& tags, const std::function<float(const glm::vec3&)>& field) {
  std::vector<float> value;
  for (const glm::vec3& p : part.positions) value.push_back(field(p));
  const bool skinned = !part.joints.empty();
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> cuts;
  const auto cut = [&](std::uint32_t a, std::uint32_t b) {
    // Triangles sharing an edge usually name its ends in opposite order. Sorting them makes both
    // find the same cut vertex, so no crack opens along the cut.
    const auto key = std::minmax(a, b);
    const auto found = cuts.find(key);
    if (found != cuts.end()) return found->second;
    const std::uint32_t lo = key.first, hi = key.second;
    // The ends lie on different sides, so the divisor is not zero.
    const float t = value[lo] / (value[lo] - value[hi]);
    const auto index = static_cast<std::uint32_t>(part.positions.size());
    part.positions.push_back(glm::mix(part.positions[lo], part.positions[hi], t));
    const glm::vec3 n = glm::mix(part.normals[lo], part.normals[hi], t);
    part.normals.push_back(glm::dot(n, n) > 0 ? glm::normalize(n) : part.normals[lo]);
    part.uvs.push_back(glm::mix(part.uvs[lo], part.uvs[hi], t));
    if (skinned) {
      glm::u16vec4 joints;
      glm::vec4 weights;
      MixSkin(part, lo, hi, t, joints, weights);
      part.joints.push_back(joints);
      part.weights.push_back(weights);
    }
    // Keeps the values parallel to the positions; a cut vertex lies on the zero.
    value.push_back(0);
    cuts.emplace(key, index);
    return index;
  };
  std::vector<std::uint32_t> indices;
  std::vector<int> newTags;
  const auto emit = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, int tag) {
    indices.insert(indices.end(), {a, b, c});
    newTags.push_back(tag);
  };
  // Walks the old index list while the pieces go to new ones, so fresh triangles are not visited
  // again.
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    std::array<std::uint32_t, 3> t = {part.indices[i], part.indices[i + 1], part.indices[i + 2]};
    const int tag = tags[i / 3];
    const auto inside = [&](std::uint32_t v) { return value[v] < 0; };
    const int count = inside(t[0]) + inside(t[1]) + inside(t[2]);
    if (count == 0 || count == 3) {
      emit(t[0], t[1], t[2], tag);
      continue;
    }
    // Turn the triangle (keeping its winding) so that its lone vertex comes first.
    const bool loneInside = count == 1;
    while (inside(t[0]) != loneInside) std::rotate(t.begin(), t.begin() + 1, t.end());
    // The lone corner keeps a small triangle, and the four-sided remainder is split in two from
    // ab. All three keep the original winding.
    const std::uint32_t ab = cut(t[0], t[1]), ac = cut(t[0], t[2]);
    emit(t[0], ab, ac, tag);
    emit(ab, t[1], t[2], tag);
    emit(ab, t[2], ac, tag);
  }
  part.indices = std::move(indices);
  tags = std::move(newTags);
}

}  // namespace burrow::models
