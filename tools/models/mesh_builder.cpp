/*
 * Builds indexed triangle meshes from profiles, outlines, paths and boxes, then moves, labels,
 * rigs and merges them. The shape builders push vertices with their normals first and add faces
 * after, because the winding of a face is chosen from the normals already stored at its corners.
 * Corners that need different normals or uvs are separate vertices at the same position. Finished
 * parts are combined through Part::Append, which rebases indices and keeps the winding in step
 * with the normals; rigging fills its arrays from the vertex count, so it belongs after the
 * geometry is complete.
 */
#include "tools/models/mesh_builder.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace burrow::models {

namespace {

// Returns the new vertex's index for use in faces. `normal` may have any length except zero, which
// would normalise to NaN. Joints and weights are not extended here.
std::uint32_t AddVertex(Part& part, const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
  part.positions.push_back(position);
  part.normals.push_back(glm::normalize(normal));
  part.uvs.push_back(uv);
  return static_cast<std::uint32_t>(part.positions.size() - 1);
}

// Adds the triangle wound so that its face looks the way its vertex normals do, which is
// simpler to get right than tracking the winding of every generated strip.
void AddTriangle(Part& part, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The cross product is twice the triangle's area in length, so the test below drops areas under
  // about 5e-8: legs of 0.0003 give 9e-8, squared 8.1e-15, and the triangle is left out. Very
  // small models can lose real faces this way.
  const glm::vec3 face = glm::cross(part.positions[b] - part.positions[a], part.positions[c] - part.positions[a]);
  if (glm::dot(face, face) < 1e-14f) return;  // degenerate at a pole
  const glm::vec3 normals = part.normals[a] + part.normals[b] + part.normals[c];
  if (glm::dot(face, normals) < 0) std::swap(b, c);
  part.indices.insert(part.indices.end(), {a, b, c});
}

// The corners must run in order round the quad, in either direction. Where two of them coincide,
// as at a sphere's pole, one triangle collapses and is dropped while the other still closes the
// surface.
void AddQuad(Part& part, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  AddTriangle(part, a, b, c);
  AddTriangle(part, a, c, d);
}

// Turns the step by a quarter so that a profile walked upwards faces away from the axis: a step of
// (0, 2) gives (1, 0), and a bottom walked outwards, (1, 0), gives (0, -1), facing down.
// Coincident points fall back to facing outwards.
glm::vec2 ProfileNormal(const ProfilePoint& from, const ProfilePoint& to) {
  const glm::vec2 along(to.radius - from.radius, to.height - from.height);
  const float length = glm::length(along);
  return length > 0 ? glm::vec2(along.y, -along.x) / length : glm::vec2(1, 0);
}

// Expects a unit vector. The second axis is switched near z because the cross product of two
// nearly parallel vectors is close to zero and could not be normalised.
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
  const glm::vec3 other = std::abs(v.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  return glm::normalize(glm::cross(v, other));
}

}  // namespace

// `other` must be a different part, as its size is read while these arrays grow. Skin data is
// copied only if `other` has it, so parts appended together should be all rigged or all unrigged;
// otherwise joints and weights no longer line up with the positions.
void Part::Append(const Part& other, const glm::mat4& transform) {
  const auto base = static_cast<std::uint32_t>(positions.size());
  // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 turns
  // the direction (1, 1, 0) into (0.5, 1, 0). The transform has to be invertible, so no axis may
  // be scaled to zero.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (std::size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1)));
    normals.push_back(glm::normalize(normalMatrix * other.normals[i]));
    uvs.push_back(other.uvs[i]);
    if (!other.joints.empty()) {
      joints.push_back(other.joints[i]);
      weights.push_back(other.weights[i]);
    }
  }
  // A mirroring transform turns faces inside out; keep them facing their normals.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
  for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    const std::uint32_t a = base + other.indices[i], b = base + other.indices[i + 1], c = base + other.indices[i + 2];
    indices.insert(indices.end(), {a, mirrored ? c : b, mirrored ? b : c});
  }
}

// Normals and winding change together; flipping just one would leave faces lit from one side and
// visible from the other.
void Part::FlipFaces() {
  for (auto& normal : normals) normal = -normal;
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

// Too few points or segments give an empty part. A smooth profile makes one ring a point, a hard
// one two rings a step: 3 points with 8 segments give 27 or 36 vertices.
Part Lathe(const std::vector<ProfilePoint>& profile, int segments, bool hardProfile) {
  Part part;
  if (profile.size() < 2 || segments < 3) return part;
  const float step = glm::two_pi<float>() / static_cast<float>(segments);
  // One ring of vertices at profile point `p` with the profile normal `n` (radius, height).
  const auto ring = [&](const ProfilePoint& p, glm::vec2 n, float v) {
    const auto first = static_cast<std::uint32_t>(part.positions.size());
    // The last vertex repeats the first position with u = 1 instead of 0; without it the last
    // strip would run the texture backwards from 7/8 to 0 on an 8-segment lathe.
    for (int j = 0; j <= segments; ++j) {
      const float angle = step * static_cast<float>(j);
      const glm::vec3 radial(std::cos(angle), std::sin(angle), 0);
      AddVertex(part, radial * p.radius + glm::vec3(0, 0, p.height), radial * n.x + glm::vec3(0, 0, n.y),
                {static_cast<float>(j) / static_cast<float>(segments), v});
    }
    return first;
  };
  const auto strip = [&](std::uint32_t lower, std::uint32_t upper) {
    for (int j = 0; j < segments; ++j) {
      const auto u = static_cast<std::uint32_t>(j);
      AddQuad(part, lower + u, lower + u + 1, upper + u + 1, upper + u);
    }
  };
  float length = 0;
  for (std::size_t i = 1; i < profile.size(); ++i)
    length += glm::distance(glm::vec2(profile[i].radius, profile[i].height),
                            glm::vec2(profile[i - 1].radius, profile[i - 1].height));
  float walked = 0;
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    const float v = length > 0 ? walked / length : 0;
    // `v` is taken before `walked` advances, so below it `walked` already belongs to the next
    // point. Steps of length 1 and 3 give v = 0, 0.25 and 1.
    if (i + 1 < profile.size())
      walked += glm::distance(glm::vec2(profile[i + 1].radius, profile[i + 1].height),
                              glm::vec2(profile[i].radius, profile[i].height));
    if (hardProfile) {
      if (i + 1 == profile.size()) break;
      const glm::vec2 n = ProfileNormal(profile[i], profile[i + 1]);
      const float nextV = length > 0 ? walked / length : 1;
      // C++ does not fix which ring is built first, and either order works because each call
      // returns the start of its own ring.
      strip(ring(profile[i], n, v), ring(profile[i + 1], n, nextV));
      continue;
    }
    glm::vec2 n(0);
    if (i > 0) n += ProfileNormal(profile[i - 1], profile[i]);
    if (i + 1 < profile.size()) n += ProfileNormal(profile[i], profile[i + 1]);
    // The two step normals cancel where the profile doubles back on itself; one step's normal is
    // used then, since a zero vector cannot be normalised.
    if (glm::dot(n, n) < 1e-12f) n = ProfileNormal(profile[i > 0 ? i - 1 : i], profile[i > 0 ? i : i + 1]);
    const std::uint32_t current = ring(profile[i], glm::normalize(n), v);
    if (i > 0) strip(previous, current);
    previous = current;
  }
  return part;
}

Part Sphere(float radius, int segments) {
  std::vector<ProfilePoint> profile;
  // Half as many steps from pole to pole as around gives equal angles both ways: 20 segments make
  // 10 steps of 18 degrees. Height starts at -radius because Lathe wants its profile from bottom
  // to top. With 3 segments the profile is just the two poles.
  const int rings = segments / 2;
  for (int i = 0; i <= rings; ++i) {
    const float t = glm::pi<float>() * static_cast<float>(i) / static_cast<float>(rings);
    profile.push_back({radius * std::sin(t), -radius * std::cos(t)});
  }
  return Lathe(profile, segments);
}

// The face vectors are summed unnormalised, so larger triangles weigh more. Direction comes from
// the winding, not from the old normals. Only faces sharing an index are smoothed together, so the
// doubled column at a lathe's seam is averaged separately on each side. Vertices without a usable
// face get +z in place of NaN.
void RecomputeNormals(Part& part) {
  for (auto& n : part.normals) n = glm::vec3(0);
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    const auto a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
    const glm::vec3 face = glm::cross(part.positions[b] - part.positions[a], part.positions[c] - part.positions[a]);
    for (const auto v : {a, b, c}) part.normals[v] += face;
  }
  for (auto& n : part.normals) n = glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3(0, 0, 1);
}

Part Placed(const Part& part, const glm::mat4& transform) {
  Part placed{part.material, part.colour, {}, {}, {}, {}, {}, {}};
  placed.Append(part, transform);
  return placed;
}

Part Coloured(Part part, std::string material, const glm::vec4& colour) {
  part.material = std::move(material);
  part.colour = colour;
  return part;
}

// Each face has its own four corners, 24 vertices in all, so that normals stay flat and edges
// sharp.
Part Box(const glm::vec3& centre, const glm::vec3& size) {
  Part part;
  const glm::vec3 half = size * 0.5f;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (const float sign : {1.0f, -1.0f}) {
      const glm::vec3 n = axes[axis] * sign;
      const glm::vec3 a = axes[(axis + 1) % 3] * half[(axis + 1) % 3];
      const glm::vec3 b = axes[(axis + 2) % 3] * half[(axis + 2) % 3];
      const glm::vec3 face = centre + n * half[axis];
      const std::uint32_t c0 = AddVertex(part, face - a - b, n, {0, 0});
      const std::uint32_t c1 = AddVertex(part, face + a - b, n, {1, 0});
      const std::uint32_t c2 = AddVertex(part, face + a + b, n, {1, 1});
      const std::uint32_t c3 = AddVertex(part, face - a + b, n, {0, 1});
      AddQuad(part, c0, c1, c2, c3);
    }
  }
  return part;
}

// Sides must be positive, since the uvs divide by them. The radius is held just under half the
// smallest side, which keeps the inner box from vanishing.
Part RoundedBox(const glm::vec3& centre, const glm::vec3& size, float radius) {
  Part part;
  const glm::vec3 half = size * 0.5f;
  const float r = std::clamp(radius, 0.0f, std::min(half.x, std::min(half.y, half.z)) * 0.999f);
  // Each face is a grid whose lines crowd into the bevels, and each grid point is pushed out
  // from the inner box (the box shrunk by r) to r away: flat in the middle, round at the rims.
  const std::vector<float> steps = {-1.0f, -0.7f, -0.35f, 0.0f};
  // For h = 1 and r = 0.2 the lines are -1, -0.94, -0.87, -0.8, 0.8, 0.87, 0.94 and 1. They come
  // out in ascending order, so with r = 0 `unique` reduces them to -h and h.
  const auto coordinates = [&](float h) {
    std::vector<float> out;
    for (const float t : steps) out.push_back(-h + r * (1 + t));
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) out.push_back(h - r * (1 + *it));
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  };
  const glm::vec3 inner = half - glm::vec3(r);
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis)
    for (const float sign : {1.0f, -1.0f}) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      const std::vector<float> us = coordinates(half[u]), vs = coordinates(half[v]);
      const auto first = static_cast<std::uint32_t>(part.positions.size());
      for (const float b : vs)
        for (const float a : us) {
          glm::vec3 p(0);
          p[axis] = sign * half[axis];
          p[u] = a;
          p[v] = b;
          // With half sides of 1 and r = 0.2, the corner (1, 1, 1) has its core at 0.8 on each
          // axis and lands at about 0.915. Neighbouring faces start from the same points on a
          // shared edge, so their vertices and rounded normals agree and no seam shows.
          const glm::vec3 core = glm::clamp(p, -inner, inner);
          glm::vec3 out = p - core;
          // With no radius the point is its own core and has no direction, so the face's normal is
          // used and the box stays sharp.
          if (glm::dot(out, out) < 1e-12f) out = axes[axis] * sign;
          out = glm::normalize(out);
          AddVertex(part, centre + core + out * r, out, {(a + half[u]) / size[u], (b + half[v]) / size[v]});
        }
      const auto row = static_cast<std::uint32_t>(us.size());
      for (std::uint32_t j = 0; j + 1 < vs.size(); ++j)
        for (std::uint32_t i = 0; i + 1 < row; ++i)
          AddQuad(part, first + j * row + i, first + j * row + i + 1, first + (j + 1) * row + i + 1, first + (j + 1) * row + i);
    }
  return part;
}

// The outline must be convex for the fans and the outward test to hold, consecutive points must
// differ, and `zNear` must lie below `zFar` for the caps to face outwards. Cap uvs are the
// outline's own coordinates, not scaled to 0..1.
Part Prism(const std::vector<glm::vec2>& outline, float zNear, float zFar) {
  Part part;
  if (outline.size() < 3) return part;
  glm::vec2 centre(0);
  for (const glm::vec2& p : outline) centre += p;
  centre /= static_cast<float>(outline.size());
  // Caps: fans about the first corner; AddTriangle winds them the way their normals look.
  for (const auto& [z, normal] : {std::pair{zNear, glm::vec3(0, 0, -1)}, std::pair{zFar, glm::vec3(0, 0, 1)}}) {
    const auto first = static_cast<std::uint32_t>(part.positions.size());
    for (const glm::vec2& p : outline) AddVertex(part, {p, z}, normal, p);
    for (std::uint32_t i = 1; i + 1 < outline.size(); ++i) AddTriangle(part, first, first + i, first + i + 1);
  }
  // Sides, each with its own corners so the edges stay sharp.
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    glm::vec2 out(b.y - a.y, a.x - b.x);
    // The perpendicular is turned away from the centre, which is why either winding works: the
    // edge (0, 0) to (1, 0) of a unit square gives (0, -1) and is kept; walked backwards it gives
    // (0, 1) and is flipped.
    if (glm::dot(out, (a + b) * 0.5f - centre) < 0) out = -out;
    const glm::vec3 n(out, 0);
    const std::uint32_t c0 = AddVertex(part, {a, zNear}, n, {0, 0});
    const std::uint32_t c1 = AddVertex(part, {b, zNear}, n, {1, 0});
    const std::uint32_t c2 = AddVertex(part, {b, zFar}, n, {1, 1});
    const std::uint32_t c3 = AddVertex(part, {a, zFar}, n, {0, 1});
    AddQuad(part, c0, c1, c2, c3);
  }
  return part;
}

// Consecutive points must differ and the path must not turn straight back, or a direction becomes
// zero. The second uv follows the point's number, not the distance, so unevenly spaced points
// stretch the texture.
Part Tube(const std::vector<glm::vec3>& path, float radius, int segments) {
  Part part;
  if (path.size() < 2 || segments < 3) return part;
  // Frames carried along the path (parallel transport), so the tube does not twist.
  glm::vec3 tangent = glm::normalize(path[1] - path[0]);
  glm::vec3 normal = AnyPerpendicular(tangent);
  std::vector<std::uint32_t> rings;
  for (std::size_t k = 0; k < path.size(); ++k) {
    const glm::vec3 next = k + 1 < path.size() ? glm::normalize(path[k + 1] - path[k]) : tangent;
    // A ring at a bend lies between the two directions: going from +x to +y it faces (0.71, 0.71,
    // 0). Removing that direction's share from the previous normal keeps the ring's start as close
    // as possible to the last one, so the strips between rings line up.
    const glm::vec3 here = glm::normalize(tangent + next);
    normal = glm::normalize(normal - here * glm::dot(normal, here));
    const glm::vec3 binormal = glm::cross(here, normal);
    rings.push_back(static_cast<std::uint32_t>(part.positions.size()));
    for (int j = 0; j <= segments; ++j) {
      const float angle = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(segments);
      const glm::vec3 out = normal * std::cos(angle) + binormal * std::sin(angle);
      AddVertex(part, path[k] + out * radius, out,
                {static_cast<float>(j) / static_cast<float>(segments), static_cast<float>(k) / static_cast<float>(path.size() - 1)});
    }
    tangent = next;
  }
  for (std::size_t k = 0; k + 1 < rings.size(); ++k)
    for (int j = 0; j < segments; ++j) {
      const auto u = static_cast<std::uint32_t>(j);
      AddQuad(part, rings[k] + u, rings[k] + u + 1, rings[k + 1] + u + 1, rings[k + 1] + u);
    }
  // Caps: a fan at each end facing along the path.
  for (const bool start : {true, false}) {
    const std::size_t k = start ? 0 : path.size() - 1;
    const glm::vec3 facing = glm::normalize(start ? path[0] - path[1] : path[k] - path[k - 1]);
    const std::uint32_t centre = AddVertex(part, path[k], facing, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(part.positions.size());
    // The rim is copied with the cap's normal to keep the edge sharp. The argument refers into the
    // array being extended, which push_back allows; AddVertex must not read it after that.
    for (int j = 0; j <= segments; ++j) AddVertex(part, part.positions[rings[start ? 0 : rings.size() - 1] + j], facing, {0, 0});
    for (int j = 0; j < segments; ++j) AddTriangle(part, centre, first + j, first + j + 1);
  }
  return part;
}

// Both ends are included, so `steps` must be at least 1 and gives steps + 1 points: 0 to 90
// degrees in 2 steps yields 0, 45 and 90. `u` and `v` need to be perpendicular unit vectors for a
// true circle.
std::vector<glm::vec3> Arc(const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v, float radius,
                           float fromDegrees, float toDegrees, int steps) {
  std::vector<glm::vec3> points;
  for (int i = 0; i <= steps; ++i) {
    const float t = glm::radians(fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(steps));
    points.push_back(centre + (u * std::cos(t) + v * std::sin(t)) * radius);
  }
  return points;
}

// Plain addition up the parent chain is enough because bones have no rotation at bind: a child at
// y 0.25 under a root at y 0.5 sits at 0.75. A negative index gives the origin.
glm::vec3 Model::BindPosition(int index) const {
  glm::vec3 position(0);
  for (int bone = index; bone >= 0; bone = bones[static_cast<std::size_t>(bone)].parent)
    position += bones[static_cast<std::size_t>(bone)].position;
  return position;
}

// Replaces any earlier skin data. Vertices added later would have no joint, and the bone index
// must fit 16 bits.
Part Rigged(Part part, int bone) {
  part.joints.assign(part.positions.size(), glm::u16vec4(static_cast<std::uint16_t>(bone), 0, 0, 0));
  part.weights.assign(part.positions.size(), glm::vec4(1, 0, 0, 0));
  return part;
}

// Parts keep the order in which their materials first appear, and the first part's colour stands
// for all of that material: A, B, A gives two parts, A and B. The map holds indices because
// pointers would break as the list grows. Bones are left empty.
Model Merge(std::string name, const std::vector<Part>& parts) {
  Model model{std::move(name), {}, {}};
  std::map<std::string, std::size_t> slot;
  for (const Part& part : parts) {
    const auto [it, added] = slot.try_emplace(part.material, model.parts.size());
    if (added) {
      model.parts.push_back({part.material, part.colour, {}, {}, {}, {}, {}, {}});
    }
    model.parts[it->second].Append(part);
  }
  return model;
}

}  // namespace burrow::models
