#include "tools/models/characters.h"

#include "tools/models/implicit_surface.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace burrow::models {

namespace {

// The order must match the list in Skeleton, because these values serve both as parent indices
// there and as the joint each part is bound to: kArmL is 5, and ArmL is the entry at index 5. A
// new bone has to be inserted at the same place in both.
enum BoneIndex { kHips, kSpine, kHead, kEarL, kEarR, kArmL, kArmR, kLegL, kLegR, kTail };

// Grid step of the body surface at scale 1: about 5000 triangles a rabbit.
constexpr float kCell = 0.029f;

// The bind skeleton, parents first; positions relative to the parent.
// `headScale` grows the head about the neck, so the ears' roots move with it.
std::vector<Bone> Skeleton(float scale, float headScale = 1) {
  const auto at = [scale](float x, float y, float z) { return glm::vec3(x, y, z) * scale; };
  // The ears are offset from the head bone, so growing that offset moves their roots with the
  // grown head: at headScale 1.6 the 0.13 height above the neck becomes 0.208.
  const auto onHead = [&](float x, float y, float z) { return at(x, y, z) * headScale; };
  return {{"Hips", -1, at(0, 0.30f, 0)},          {"Spine", kHips, at(0, 0.18f, 0.02f)},
          {"Head", kSpine, at(0, 0.24f, 0.04f)},   {"EarL", kHead, onHead(-0.07f, 0.13f, -0.01f)},
          {"EarR", kHead, onHead(0.07f, 0.13f, -0.01f)}, {"ArmL", kSpine, at(-0.13f, 0.07f, 0.12f)},
          {"ArmR", kSpine, at(0.13f, 0.07f, 0.12f)}, {"LegL", kHips, at(-0.13f, 0, -0.04f)},
          {"LegR", kHips, at(0.13f, 0, -0.04f)},    {"Tail", kHips, at(0, 0.06f, -0.26f)}};
}

glm::mat4 Turn(float degrees, const glm::vec3& axis) { return glm::rotate(glm::mat4(1), glm::radians(degrees), axis); }

// One shape of a body: an ellipsoid, or a limb (a capsule whose radius runs from one end to
// the other, flattened across `thin` for ears), joined to the shapes before it over `blend`.
struct Shape {
  bool limb = false;
  glm::vec3 a{0}, b{0};      // centre; or the limb's ends
  glm::vec3 radii{1};        // ellipsoid radii; a limb's end radii in x and y
  glm::mat3 toLocal{1};      // world to the shape's own axes
  float flat = 1;            // a limb's thickness across its local z, as a fraction
  float blend = 0;
  int bone = 0;
  const char* region = "Fur";

  float Distance(const glm::vec3& p) const {
    glm::vec3 q = toLocal * (p - a);
    if (!limb) return EllipsoidDistance(q, radii);
    glm::vec3 tip = toLocal * (b - a);
    q.z /= flat;
    tip.z /= flat;
    return RoundConeDistance(q, glm::vec3(0), tip, radii.x, radii.y) * flat;
  }
};

Shape Blob(const glm::vec3& centre, const glm::vec3& radii, int bone, float blend, const char* region = "Fur",
           const glm::mat4& turn = glm::mat4(1)) {
  Shape shape;
  shape.a = centre;
  shape.radii = radii;
  shape.toLocal = glm::transpose(glm::mat3(turn));
  shape.blend = blend;
  shape.bone = bone;
  shape.region = region;
  return shape;
}

// `facing`: the direction the flat side looks (an ear's front); any for a round limb.
Shape Limb(const glm::vec3& from, const glm::vec3& to, float fromRadius, float toRadius, int bone, float blend,
           const char* region = "Fur", float flat = 1, const glm::vec3& facing = {0, 0, 1}) {
  Shape shape;
  shape.limb = true;
  shape.a = from;
  shape.b = to;
  shape.radii = {fromRadius, toRadius, 0};
  const glm::vec3 along = glm::normalize(to - from);
  glm::vec3 front = facing - along * glm::dot(facing, along);
  if (glm::dot(front, front) < 1e-8f) front = std::abs(along.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  front = glm::normalize(front - along * glm::dot(front, along));
  const glm::vec3 side = glm::cross(along, front);
  shape.toLocal = glm::transpose(glm::mat3(side, along, front));
  shape.flat = flat;
  shape.blend = blend;
  shape.bone = bone;
  shape.region = region;
  return shape;
}

// Triangles whose centre lies inside a paint take its region (bellies, muzzles, inner ears).
struct Paint {
  glm::vec3 centre;
  glm::vec3 radii;
  const char* region;
  glm::mat3 toLocal{1};
  bool Holds(const glm::vec3& p) const { return EllipsoidDistance(toLocal * (p - centre), radii) < 0; }
};

// Collects a body's shapes and paints and the rigid bits riding on its bones, and makes them
// one model: the surface split by region, each vertex weighted to the bones of the shapes it
// is nearest.
class Body {
 public:
  void Add(const Shape& shape) { shapes_.push_back(shape); }
  void AddPaint(const Paint& paint) { paints_.push_back(paint); }
  void AddRigid(Part part, const char* region, int bone) { rigid_.push_back(Rigged(Coloured(std::move(part), region, {1, 1, 1, 1}), bone)); }

  float Distance(const glm::vec3& p) const {
    float d = shapes_.front().Distance(p);
    for (std::size_t i = 1; i < shapes_.size(); ++i) d = SmoothMin(d, shapes_[i].Distance(p), shapes_[i].blend);
    return d;
  }

  // Where a ray from inside the body leaves it.
  glm::vec3 SurfacePoint(const glm::vec3& from, const glm::vec3& direction) const {
    const glm::vec3 dir = glm::normalize(direction);
    float t = 0;
    while (t < 1 && Distance(from + dir * t) < 0) t += 0.002f;
    return from + dir * t;
  }

  std::vector<Part> Parts() const {
    glm::vec3 low(1e9f), high(-1e9f);
    for (const Shape& s : shapes_) {
      const float reach = std::max(s.radii.x, std::max(s.radii.y, s.radii.z)) + s.blend;
      for (const glm::vec3& end : {s.a, s.limb ? s.b : s.a}) {
        low = glm::min(low, end - glm::vec3(reach));
        high = glm::max(high, end + glm::vec3(reach));
      }
    }
    Part surface = Polygonise([this](const glm::vec3& p) { return Distance(p); }, low - kCell * 2, high + kCell * 2, kCell);
    for (const glm::vec3& p : surface.positions) Weigh(p, surface.joints, surface.weights);

    // Regions: fur, then each paint, then the shapes of a region of their own (noses, horns)
    // as far as a little into their joins; each cuts the triangles along its border first.
    std::vector<std::string> names = {"Fur"};
    std::vector<int> tags(surface.indices.size() / 3, 0);
    const auto paint = [&](const std::string& region, const std::function<float(const glm::vec3&)>& field) {
      CutAlong(surface, tags, field);
      auto found = std::find(names.begin(), names.end(), region);
      if (found == names.end()) found = names.insert(names.end(), region);
      const int tag = static_cast<int>(found - names.begin());
      for (std::size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
        const glm::vec3 centre =
            (surface.positions[surface.indices[i]] + surface.positions[surface.indices[i + 1]] + surface.positions[surface.indices[i + 2]]) / 3.0f;
        if (field(centre) < 0) tags[i / 3] = tag;
      }
    };
    for (const Paint& p : paints_) paint(p.region, [&p](const glm::vec3& at) { return EllipsoidDistance(p.toLocal * (at - p.centre), p.radii); });
    for (const Shape& shape : shapes_)
      if (std::string(shape.region) != "Fur")
        paint(shape.region, [&shape](const glm::vec3& at) { return shape.Distance(at) - 0.3f * shape.blend - 0.002f; });

    // One part a region; a vertex on a border is copied into each part it touches.
    std::vector<Part> parts;
    for (std::size_t tag = 0; tag < names.size(); ++tag) {
      Part part = Coloured(Part{}, names[tag], {1, 1, 1, 1});
      std::vector<std::uint32_t> remap(surface.positions.size(), ~0u);
      for (std::size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
        if (tags[i / 3] != static_cast<int>(tag)) continue;
        for (std::size_t k = 0; k < 3; ++k) {
          const std::uint32_t v = surface.indices[i + k];
          if (remap[v] == ~0u) {
            remap[v] = static_cast<std::uint32_t>(part.positions.size());
            part.positions.push_back(surface.positions[v]);
            part.normals.push_back(surface.normals[v]);
            part.uvs.push_back(surface.uvs[v]);
            part.joints.push_back(surface.joints[v]);
            part.weights.push_back(surface.weights[v]);
          }
          part.indices.push_back(remap[v]);
        }
      }
      if (!part.indices.empty()) parts.push_back(std::move(part));
    }
    for (const Part& part : rigid_) parts.push_back(part);
    return parts;
  }

 private:
  // Each bone weighs by its nearest shape, falling off over a few centimetres outside it; the
  // four heaviest are kept.
  void Weigh(const glm::vec3& p, std::vector<glm::u16vec4>& joints, std::vector<glm::vec4>& weights) const {
    std::array<float, 16> byBone{};
    for (const Shape& s : shapes_) {
      const float w = std::exp(-std::max(s.Distance(p), 0.0f) / 0.014f);
      byBone[static_cast<std::size_t>(s.bone)] = std::max(byBone[static_cast<std::size_t>(s.bone)], w);
    }
    glm::u16vec4 top(0);
    glm::vec4 weight(0);
    for (int slot = 0; slot < 4; ++slot) {
      int best = -1;
      for (int bone = 0; bone < 16; ++bone)
        if (byBone[static_cast<std::size_t>(bone)] > 0.03f && (best < 0 || byBone[static_cast<std::size_t>(bone)] > byBone[static_cast<std::size_t>(best)]))
          best = bone;
      if (best < 0) break;
      top[slot] = static_cast<std::uint16_t>(best);
      weight[slot] = byBone[static_cast<std::size_t>(best)];
      byBone[static_cast<std::size_t>(best)] = 0;
    }
    const float sum = weight.x + weight.y + weight.z + weight.w;
    if (sum <= 0) {
      // Outside every falloff (cannot happen on the surface): the nearest shape's bone.
      std::size_t nearest = 0;
      for (std::size_t i = 1; i < shapes_.size(); ++i)
        if (shapes_[i].Distance(p) < shapes_[nearest].Distance(p)) nearest = i;
      joints.emplace_back(static_cast<std::uint16_t>(shapes_[nearest].bone), 0, 0, 0);
      weights.emplace_back(1, 0, 0, 0);
      return;
    }
    joints.push_back(top);
    weights.push_back(weight / sum);
  }

  std::vector<Shape> shapes_;
  std::vector<Paint> paints_;
  std::vector<Part> rigid_;
};

// One value per look. Snout reshapes several features at once: muzzle, nose, ears and tail.
enum class Oddity { None, ThirdEye, FourEars, Cyclops, Spikes, Horns, Snout };

struct Look {
  const char* name;
  const char* mesh;  // looks with the same mesh share the first one's shape
  glm::vec4 fur;
  glm::vec4 belly;
  glm::vec4 eyes;
  glm::vec4 nose;  // also the inside of the ears
  // Full length from root to tip. Not read for Snout, whose cone ears have a fixed size.
  float earLength = 0.30f;
  float earDroopL = 0;  // degrees the ear hangs outwards
  float earDroopR = 0;
  // Applied twice over, to the ear bones in Skeleton and to the head's parts in Character; the
  // ears themselves keep their size.
  float headScale = 1;
  float scale = 1;
  Oddity oddity = Oddity::None;
  // Colour of the horns or spikes; the other oddities do not read it.
  glm::vec4 extra{0, 0, 0, 1};
};

const glm::vec4 kWhite{0.96f, 0.95f, 0.93f, 1};
const glm::vec4 kPink{0.95f, 0.55f, 0.62f, 1};
const glm::vec4 kBlack{0.05f, 0.05f, 0.06f, 1};
const glm::vec4 kCream{0.95f, 0.88f, 0.74f, 1};
const glm::vec4 kTooth{0.98f, 0.97f, 0.94f, 1};

std::map<std::string, glm::vec4> Colours(const Look& look) {
  // Inner ears take the nose's colour (the belly's on a seeker), glints, whites and teeth one
  // white: fewer parts, fewer draws.
  return {{"Fur", look.fur}, {"Belly", look.belly}, {"Nose", look.nose},
          {"Eyes", look.eyes}, {"White", kTooth}, {"Extra", look.extra}};
}

// Head shapes are made at scale 1 and grown about the neck for big-headed looks.
struct HeadSpace {
  glm::vec3 neck;
  float scale;
  glm::vec3 operator()(const glm::vec3& p) const { return neck + (p - neck) * scale; }
};

void AddEar(Body& body, const HeadSpace& head, const glm::vec3& root, float side, float length, float droop, float lean,
            int bone, bool pointed) {
  // Droop turns the ear outwards about its root; lean tips it back a little.
  const glm::mat4 hang = Turn(-droop * side, {0, 0, 1}) * Turn(lean, {1, 0, 0}) * Turn(-6 * side, {0, 0, 1});
  const auto along = [&](float t, float out = 0) { return root + glm::vec3(hang * glm::vec4(out, t, 0, 0)) * head.scale; };
  const glm::vec3 front = glm::vec3(hang * glm::vec4(0, 0, 1, 0));
  const float r = head.scale;
  if (pointed) {
    body.Add(Limb(along(0), along(length), 0.075f * r, 0.012f * r, bone, 0.04f * r, "Fur", 0.55f, front));
    body.AddPaint({along(length * 0.45f) + front * (0.03f * r), glm::vec3(0.045f, length * 0.38f, 0.03f) * r, "Belly",
                   glm::transpose(glm::mat3(hang))});
    return;
  }
  // Thick enough for the grid to hold them whole, with a pink inside on the front.
  body.Add(Limb(along(0), along(length * 0.45f), 0.036f * r, 0.056f * r, bone, 0.045f * r, "Fur", 0.68f, front));
  body.Add(Limb(along(length * 0.45f), along(length - 0.035f), 0.056f * r, 0.036f * r, bone, 0.02f * r, "Fur", 0.68f, front));
  body.AddPaint({along(length * 0.56f) + front * (0.036f * r), glm::vec3(0.032f, length * 0.40f, 0.022f) * r, "Nose",
                 glm::transpose(glm::mat3(hang))});
}

// A round eye set into the head where a ray from the head's centre leaves it, with a glint.
void AddEye(Body& body, const glm::vec3& centre, const glm::vec3& direction, float radius, bool sclera = false) {
  const glm::vec3 dir = glm::normalize(direction);
  const glm::vec3 surface = body.SurfacePoint(centre, dir);
  const glm::vec3 at = surface - dir * (radius * 0.68f);
  if (sclera) {
    body.AddRigid(Placed(Sphere(radius * 1.35f, 16), At(at.x, at.y, at.z) * glm::translate(glm::mat4(1), -dir * radius * 0.4f)),
                  "White", kHead);
  }
  body.AddRigid(Placed(Sphere(radius, 14), At(at.x, at.y, at.z)), "Eyes", kHead);
  const glm::vec3 glint = at + glm::normalize(dir + glm::vec3(-0.25f, 0.45f, 0)) * (radius * 0.82f);
  body.AddRigid(Placed(Sphere(radius * 0.28f, 8), At(glint.x, glint.y, glint.z)), "White", kHead);
}

// Everything is modelled at scale 1 and the whole model scaled at the end.
Model Character(const Look& look) {
  const float s = look.scale;
  const bool snout = look.oddity == Oddity::Snout;
  Model scratch{look.mesh, {}, Skeleton(1, look.headScale)};
  const auto bone = [&](int index) { return scratch.BindPosition(index); };
  const HeadSpace head{bone(kHead), look.headScale};
  const float hs = look.headScale;
  Body body;

  // Body: hips and chest, haunches and long hind feet, short forelegs, a tail.
  body.Add(Blob({0, 0.34f, -0.03f}, {0.21f, 0.21f, 0.24f}, kHips, 0));
  body.Add(Blob({0, 0.55f, 0.05f}, {0.16f, 0.19f, 0.155f}, kSpine, 0.12f));
  for (const float side : {-1.0f, 1.0f}) {
    const int leg = side < 0 ? kLegL : kLegR, arm = side < 0 ? kArmL : kArmR;
    body.Add(Blob({0.135f * side, 0.22f, -0.06f}, {0.10f, 0.15f, 0.16f}, leg, 0.07f));
    body.Add(Blob({0.13f * side, 0.045f, 0.06f}, {0.07f, 0.045f, 0.155f}, leg, 0.05f));
    body.Add(Limb({0.115f * side, 0.58f, 0.12f}, {0.12f * side, 0.43f, 0.19f}, 0.048f, 0.042f, arm, 0.05f));
  }
  if (snout) {
    // A bushy tail sweeping up and out behind, its tip pale.
    body.Add(Limb({0, 0.34f, -0.24f}, {0, 0.42f, -0.48f}, 0.06f, 0.10f, kTail, 0.05f));
    body.Add(Limb({0, 0.42f, -0.48f}, {0, 0.58f, -0.62f}, 0.10f, 0.05f, kTail, 0.05f));
    body.AddPaint({{0, 0.60f, -0.64f}, {0.12f, 0.08f, 0.08f}, "Belly"});
  } else {
    body.Add(Blob({0, 0.35f, -0.29f}, glm::vec3(0.075f), kTail, 0.04f, "Belly"));
  }
  body.AddPaint({{0, 0.47f, 0.16f}, {0.12f, 0.18f, 0.10f}, "Belly"});

  // The head, a muzzle of two cheeks with a nose over them, or a long snout for the seekers.
  const glm::vec3 headCentre = head({0, 0.80f, 0.08f});
  body.Add(Blob(headCentre, glm::vec3(0.155f, 0.145f, 0.15f) * hs, kHead, 0.06f));
  glm::vec3 mouth;
  if (snout) {
    const glm::vec3 tip = head({0, 0.755f, 0.36f});
    body.Add(Limb(head({0, 0.78f, 0.14f}), tip, 0.095f * hs, 0.04f * hs, kHead, 0.06f * hs));
    body.AddPaint({head({0, 0.72f, 0.26f}), glm::vec3(0.09f, 0.05f, 0.14f) * hs, "Belly"});
    for (const float side : {-1.0f, 1.0f})
      body.AddPaint({head({0.10f * side, 0.74f, 0.14f}), glm::vec3(0.06f, 0.05f, 0.07f) * hs, "Belly"});
    body.Add(Blob(tip + glm::vec3(0, 0.012f, 0.02f) * hs, glm::vec3(0.032f, 0.025f, 0.022f) * hs, kHead, 0.015f * hs, "Nose"));
    mouth = tip + glm::vec3(0, -0.03f, -0.02f) * hs;
  } else {
    for (const float side : {-1.0f, 1.0f})
      body.Add(Blob(head({0.042f * side, 0.752f, 0.195f}), glm::vec3(0.052f, 0.044f, 0.045f) * hs, kHead, 0.03f * hs, "Belly"));
    body.Add(Blob(head({0, 0.792f, 0.228f}), glm::vec3(0.024f, 0.017f, 0.016f) * hs, kHead, 0.012f * hs, "Nose"));
    mouth = head({0, 0.728f, 0.222f});
  }

  // Ears.
  const auto ears = [&](float length, float droop, float lean, float spread) {
    for (const float side : {-1.0f, 1.0f}) {
      const int earBone = side < 0 ? kEarL : kEarR;
      const glm::vec3 root = bone(earBone) + glm::vec3(spread * side, 0, 0) * hs;
      AddEar(body, head, root, side, length, droop, lean, earBone, snout);
    }
  };
  if (snout) {
    ears(0.21f, 14, -4, 0.01f);
  } else {
    // Each ear droops by its own angle.
    for (const float side : {-1.0f, 1.0f}) {
      const int earBone = side < 0 ? kEarL : kEarR;
      AddEar(body, head, bone(earBone), side, look.earLength, side < 0 ? look.earDroopL : look.earDroopR, -8, earBone, false);
    }
    if (look.oddity == Oddity::FourEars) ears(look.earLength * 0.8f, 45, 20, 0.0f);
  }
  if (look.oddity == Oddity::Horns)
    for (const float side : {-1.0f, 1.0f}) {
      // Curving out and up from the brow, in front of the ears.
      const glm::vec3 root = head({0.075f * side, 0.89f, 0.15f});
      const glm::vec3 bend = root + glm::vec3(0.07f * side, 0.06f, 0.03f) * hs;
      body.Add(Limb(root, bend, 0.04f * hs, 0.026f * hs, kHead, 0.02f * hs, "Extra"));
      body.Add(Limb(bend, bend + glm::vec3(0.02f * side, 0.10f, 0.0f) * hs, 0.026f * hs, 0.006f * hs, kHead, 0.01f * hs, "Extra"));
    }
  if (look.oddity == Oddity::Spikes)
    for (int i = 0; i < 5; ++i) {
      const float t = static_cast<float>(i) / 4.0f;
      const glm::vec3 root{0, 0.64f - 0.30f * t, -0.09f - 0.16f * t};
      const glm::vec3 out = glm::normalize(glm::vec3(0, 0.9f - 0.8f * t, -0.6f - 0.4f * t));
      body.Add(Limb(root, root + out * 0.17f, 0.045f, 0.006f, t < 0.5f ? kSpine : kHips, 0.02f, "Extra"));
    }

  // Eyes, with a glint each; the cyclops has one big one on a white.
  const glm::vec3 eyeFrom = headCentre;
  switch (look.oddity) {
    case Oddity::Cyclops:
      AddEye(body, eyeFrom, {0, 0.28f, 1}, 0.05f * hs, true);
      break;
    case Oddity::ThirdEye:
      AddEye(body, eyeFrom, {0, 0.75f, 1}, 0.026f * hs);
      [[fallthrough]];
    default:
      for (const float side : {-1.0f, 1.0f})
        AddEye(body, eyeFrom, {0.50f * side, snout ? 0.42f : 0.22f, 1}, (snout ? 0.032f : 0.039f) * hs, snout);
  }
  // Teeth under the nose: two buck teeth, or a seeker's pair of fangs.
  for (const float side : {-1.0f, 1.0f}) {
    if (snout) {
      const glm::vec3 root = mouth + glm::vec3(0.024f * side, 0.006f, 0.0f) * hs;
      body.AddRigid(Placed(Lathe({{0.01f, 0}, {0, 0.03f}}, 8), glm::translate(glm::mat4(1), root) *
                                                                     glm::scale(glm::mat4(1), glm::vec3(hs)) *
                                                                     Turn(90, {1, 0, 0})),
                    "White", kHead);
    } else {
      body.AddRigid(Box(mouth + glm::vec3(0.0105f * side, -0.006f, 0) * hs, glm::vec3(0.018f, 0.026f, 0.008f) * hs), "White",
                    kHead);
    }
  }

  Model model = Merge(look.mesh, body.Parts());
  for (Part& part : model.parts) {
    part = Placed(part, glm::scale(glm::mat4(1), glm::vec3(s)));
    part.colour = Colours(look).at(part.material);
  }
  model.bones = Skeleton(s, look.headScale);
  return model;
}

CharacterSet Build(const std::vector<Look>& looks) {
  CharacterSet set;
  for (const Look& look : looks) {
    const bool known = std::any_of(set.meshes.begin(), set.meshes.end(), [&](const Model& m) { return m.name == look.mesh; });
    if (!known) set.meshes.push_back(Character(look));
    set.skins.push_back({look.name, look.mesh, Colours(look)});
  }
  return set;
}

}  // namespace

const Model& CharacterSet::MeshOf(const CharacterSkin& skin) const {
  return *std::find_if(meshes.begin(), meshes.end(), [&](const Model& m) { return m.name == skin.mesh; });
}

CharacterSet Rabbits() {
  const glm::vec4 glowRed{1.0f, 0.1f, 0.1f, 1};
  return Build({
      {"Rabbit1", "Rabbit", kWhite, kWhite, kBlack, kPink, 0.33f},
      {"Rabbit2", "Rabbit", {0.55f, 0.38f, 0.24f, 1}, kCream, kBlack, kPink},
      {"Rabbit3", "RabbitLop", {0.62f, 0.62f, 0.65f, 1}, kWhite, kBlack, kPink, 0.31f, 110, 110},
      {"Rabbit4", "Rabbit", {0.16f, 0.15f, 0.17f, 1}, kWhite, {0.35f, 0.2f, 0.1f, 1}, kPink},
      {"Rabbit5", "Rabbit", {0.88f, 0.56f, 0.28f, 1}, kCream, kBlack, kPink},
      {"Rabbit_Ab1", "Rabbit_Ab1", {0.45f, 0.72f, 0.28f, 1}, {0.75f, 0.85f, 0.45f, 1}, {1.0f, 0.85f, 0.1f, 1},
       {0.5f, 0.2f, 0.45f, 1}, 0.30f, 0, 120, 1, 1, Oddity::ThirdEye},
      {"Rabbit_Ab2", "Rabbit_Ab2", {0.52f, 0.30f, 0.72f, 1}, {0.80f, 0.70f, 0.92f, 1}, glowRed, {0.3f, 0.9f, 0.8f, 1}, 0.36f,
       10, 10, 1, 1, Oddity::FourEars},
      {"Rabbit_Ab3", "Rabbit_Ab3", {0.90f, 0.86f, 0.35f, 1}, kWhite, {0.1f, 0.6f, 0.2f, 1}, kPink, 0.22f, 0, 0, 1.6f, 1,
       Oddity::Cyclops},
      {"Rabbit_Ab4", "Rabbit_Ab4", {0.14f, 0.20f, 0.46f, 1}, {0.35f, 0.45f, 0.75f, 1}, glowRed, {0.9f, 0.5f, 0.1f, 1}, 0.30f,
       0, 0, 1, 1, Oddity::Spikes, {0.95f, 0.55f, 0.1f, 1}},
      {"Rabbit_Ab5", "Rabbit_Ab5", {0.72f, 0.10f, 0.12f, 1}, {0.25f, 0.05f, 0.06f, 1}, {1.0f, 0.9f, 0.2f, 1}, kBlack, 0.50f,
       30, 30, 1, 1, Oddity::Horns, {0.95f, 0.92f, 0.80f, 1}},
  });
}

CharacterSet Seekers() {
  return Build({{"AI1", "AI1", {0.88f, 0.42f, 0.12f, 1}, kWhite, {0.12f, 0.07f, 0.04f, 1}, kBlack, 0.2f, 0, 0, 1.0f, 1.3f,
                 Oddity::Snout},
                {"AI2", "AI2", {0.30f, 0.31f, 0.36f, 1}, {0.62f, 0.63f, 0.68f, 1}, {0.85f, 0.62f, 0.05f, 1}, kBlack, 0.2f, 20,
                 20, 1.1f, 1.4f, Oddity::Snout}});
}

Model Heart() {
  // A sphere pushed into a heart: two lobes on top, a point below, facing +z.
  const auto shape = [](float grow) {
    // Each offset below is computed from the point's place on the unit sphere before the point is
    // overwritten, so the order of these lines matters.
    Part heart = Sphere(1, 40);
    for (auto& p : heart.positions) {
      // Lowers the top most in the middle, cutting the notch: at (0, 1) by 0.25. The effect is
      // zero at |x| = 0.625 and turns into a slight lift beyond that, raising the lobes.
      const float lobes = 0.25f * std::max(0.0f, p.y) * (1.0f - std::abs(p.x) * 1.6f);
      // Squaring makes the pull start gently at the equator, so no crease shows there. At y = -1
      // it adds -0.9, which with the 0.1 shift puts the tip at -1.8 before sizing.
      const float point = p.y < 0 ? -0.9f * p.y * p.y : 0;
      // Sized for a resting scale of 0.16 in the template, so the beat to 0.2 swells it.
      p = glm::vec3(p.x * (1.0f - 0.45f * std::max(0.0f, -p.y)), p.y + point - lobes + 0.1f, p.z * 0.45f) *
          ((0.5f + grow) * 1.4f);
    }
    // The sphere's own normals no longer fit once its points have moved unevenly.
    RecomputeNormals(heart);
    return heart;
  };
  // The rim uses 0.54 where the core uses 0.5, so it is 8 percent larger about the origin and
  // encloses the core.
  return Merge("Heart", {Coloured(shape(0), "Glow", {1.0f, 0.2f, 0.35f, 1}), Coloured(shape(0.04f), "Rim", {1.0f, 0.5f, 0.6f, 1})});
}

Model HintArrow() {
  // A flat arrow pointing down at the origin, its faces along z: a head and a shaft in red,
  // each laid over a white copy grown by a margin and a little thinner, and that over a dark
  // one grown again, so a light outline rings the red on dark ground and a dark edge keeps it
  // apart from pale walls, from the front and from the back.
  constexpr float kOutline = 0.075f, kRim = 0.035f;
  const std::vector<glm::vec2> head = {{-0.42f, 0.62f}, {0.42f, 0.62f}, {0, 0}};
  // The shaft starts at y 0.58, below the head's upper edge at 0.62, so the two pieces overlap by
  // 0.04 and no gap opens between them.
  const auto shaft = [](float grow) {
    return std::vector<glm::vec2>{{-0.15f - grow, 0.58f - grow}, {0.15f + grow, 0.58f - grow},
                                  {0.15f + grow, 1.3f + grow}, {-0.15f - grow, 1.3f + grow}};
  };
  // A triangle grown evenly on every side: scaled about its incentre by (r + margin) / r.
  const auto grown = [](const std::vector<glm::vec2>& t, float margin) {
    // Each length is the side opposite the corner of the same rank (a faces t[0]), which is the
    // weighting the incentre formula needs.
    const float a = glm::distance(t[1], t[2]), b = glm::distance(t[0], t[2]), c = glm::distance(t[0], t[1]);
    const glm::vec2 incentre = (a * t[0] + b * t[1] + c * t[2]) / (a + b + c);
    // The absolute value makes the result independent of the corners' winding.
    const float area = 0.5f * std::abs((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y));
    // Area over half the perimeter. For the head that is 0.2604 / 1.169, about 0.223, so a margin
    // of 0.075 scales it by about 1.34 and its tip drops to roughly y = -0.13. A triangle with no
    // area would divide by zero here.
    const float inradius = area / (0.5f * (a + b + c));
    std::vector<glm::vec2> out;
    for (const glm::vec2& p : t) out.push_back(incentre + (p - incentre) * ((inradius + margin) / inradius));
    return out;
  };
  // Larger layers must get a smaller depth. The faces then lie at 0.06, 0.04 and 0.025 from the
  // middle, so each inner layer stands proud of the one around it on both sides and no two faces
  // share a plane.
  const auto layer = [&](float grow, float depth, const char* material, const glm::vec4& colour) {
    return std::vector<Part>{Coloured(Prism(grown(head, grow), -depth, depth), material, colour),
                             Coloured(Prism(shaft(grow), -depth, depth), material, colour)};
  };
  std::vector<Part> parts = layer(0, 0.06f, "Fill", {1.0f, 0.13f, 0.13f, 1});
  for (Part& part : layer(kOutline, 0.04f, "Outline", {1, 1, 1, 1})) parts.push_back(std::move(part));
  // The growth is the sum of both margins, leaving a dark band 0.035 wide beyond the white one.
  for (Part& part : layer(kOutline + kRim, 0.025f, "Rim", {0.16f, 0.1f, 0.1f, 1})) parts.push_back(std::move(part));
  return Merge("Arrow", parts);
}

namespace {

using nlohmann::json;

// Keys a curve from `f` of the phase (0 to 1 over the clip) at `keys` even steps, both ends kept,
// values rounded so the files stay short and byte-stable.
json Sampled(const char* bone, const char* channel, float length, int keys, const std::function<glm::vec3(float)>& f) {
  json times = json::array(), values = json::array();
  const auto round = [](float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; };
  for (int i = 0; i <= keys; ++i) {
    const float phase = static_cast<float>(i) / static_cast<float>(keys);
    const glm::vec3 v = f(phase);
    times.push_back(round(phase * length));
    values.push_back({round(v.x), round(v.y), round(v.z)});
  }
  return {{"bone", bone}, {channel, {{"times", times}, {"values", values}}}};
}

// `curves` arrives as a braced list of objects, which nlohmann turns into an array. Events is
// written even though it is empty.
json Clip(const char* name, float length, bool loop, json curves) {
  return {{"name", name}, {"length", length}, {"loop", loop}, {"curves", std::move(curves)}, {"events", json::array()}};
}

constexpr float kPi = glm::pi<float>();
float Wave(float phase, float cycles = 1, float offset = 0) { return std::sin(2 * kPi * (phase * cycles + offset)); }
// 0 outside [from, to], rising and falling smoothly to 1 in its middle.
float Bump(float phase, float from, float to) {
  if (phase <= from || phase >= to) return 0;
  return 0.5f - 0.5f * std::cos(2 * kPi * (phase - from) / (to - from));
}
// 0 before `from`, 1 after `to`, smooth between.
float Ease(float phase, float from, float to) {
  const float t = std::clamp((phase - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Clips are authored at scale 1; `scale` moves the hips' keyed positions with the skeleton.
struct Moves {
  float scale;
  glm::vec3 hips() const { return Skeleton(scale)[kHips].position; }
  // The hips' position for a squash `sy` (feet kept on the floor) raised by `lift` and moved
  // forward by `forward` (metres at scale 1).
  glm::vec3 HipsAt(float sy, float lift, float forward = 0) const {
    return glm::vec3(0, hips().y * sy, 0) + glm::vec3(0, lift, forward) * scale;
  }
};

// A hop a cycle: squashed on landing, stretched on take-off and before touching down, the
// hind legs pushing back, the forepaws reaching ahead and the ears trailing.
json Hop(const Moves& m, const char* name, float length, float direction) {
  constexpr float kTakeOff = 0.16f, kLand = 0.84f;
  const auto air = [](float p) { return std::clamp((p - kTakeOff) / (kLand - kTakeOff), 0.0f, 1.0f); };
  const auto airborne = [](float p) { return p > kTakeOff && p < kLand; };
  // Ground time wraps round the loop: from landing (0) to take-off (1).
  const auto ground = [](float p) { return p >= kLand ? (p - kLand) / (1 - kLand + kTakeOff) : (p + 1 - kLand) / (1 - kLand + kTakeOff); };
  const auto squash = [&](float p) { return airborne(p) ? 0.0f : std::sin(kPi * std::clamp(ground(p), 0.0f, 1.0f)); };
  const auto stretch = [&](float p) { return airborne(p) ? std::pow(std::abs(1 - 2 * air(p)), 2.0f) : 0.0f; };
  const float height = direction > 0 ? 0.22f : 0.12f;
  const int keys = 16;
  const auto sy = [&](float p) { return 1 - 0.16f * squash(p) + 0.10f * stretch(p); };
  const auto sxz = [&](float p) { return 1 + 0.09f * squash(p) - 0.045f * stretch(p); };
  // Nose up as it leaves the floor, down as it comes in to land.
  const auto pitch = [&](float p) {
    return airborne(p) ? -12 + 24 * Ease(air(p), 0.2f, 0.9f) : 12 - 12 * Ease(ground(p), 0, 0.6f);
  };
  // Hind legs forward under the body on landing, pushed back through take-off, tucked in the air.
  const auto kick = [&](float p) {
    return airborne(p) ? 50 - 75 * Ease(air(p), 0.05f, 0.85f) : -25 + 75 * Ease(ground(p), 0.1f, 1);
  };
  // Forepaws back at take-off, reaching ahead to land.
  const auto reach = [&](float p) {
    return airborne(p) ? 35 - 95 * Ease(air(p), 0.1f, 0.8f) : -60 + 95 * Ease(ground(p), 0, 0.8f);
  };
  return Clip(
      name, length, true,
      {Sampled("Hips", "position", length, keys,
               [&](float p) {
                 const float u = air(p);
                 return m.HipsAt(sy(p), airborne(p) ? 4 * height * u * (1 - u) : 0);
               }),
       Sampled("Hips", "scale", length, keys, [&](float p) { return glm::vec3(sxz(p), sy(p), sxz(p)); }),
       Sampled("Hips", "euler", length, keys, [&](float p) { return glm::vec3(pitch(p) * direction, 0, 0); }),
       Sampled("Head", "euler", length, keys, [&](float p) { return glm::vec3(-0.6f * pitch(p) * direction, 0, 0); }),
       Sampled("LegL", "euler", length, keys, [&](float p) { return glm::vec3(kick(p) * direction, 0, 0); }),
       Sampled("LegR", "euler", length, keys, [&](float p) { return glm::vec3(kick(p) * direction, 0, 0); }),
       Sampled("ArmL", "euler", length, keys, [&](float p) { return glm::vec3(reach(p), 0, 6); }),
       Sampled("ArmR", "euler", length, keys, [&](float p) { return glm::vec3(reach(p), 0, -6); }),
       // Ears lag: swept back by the take-off, flopping forward when the body stops.
       Sampled("EarL", "euler", length, keys,
               [&](float p) { return glm::vec3(-28 * stretch(p) * (air(p) < 0.5f ? 1.0f : 0.3f) + 14 * squash(p), 0, 8 * squash(p)); }),
       Sampled("EarR", "euler", length, keys,
               [&](float p) { return glm::vec3(-28 * stretch(p) * (air(p) < 0.5f ? 1.0f : 0.3f) + 14 * squash(p), 0, -8 * squash(p)); }),
       Sampled("Tail", "euler", length, keys, [&](float p) { return glm::vec3(25 * squash(p) - 10 * stretch(p), 0, 0); })});
}

json RabbitIdle(const Moves& m) {
  const float length = 3.2f;
  const int keys = 64;
  // Two breaths; the chest swells while the head keeps its size.
  const auto breath = [](float p) { return 0.5f - 0.5f * std::cos(2 * kPi * p * 2); };
  // Twitches: the left ear once, the right twice, quick flicks back and out.
  const auto flick = [](float p, float at) { return Bump(p, at, at + 0.05f); };
  return Clip("Idle", length, true,
              {Sampled("Hips", "position", length, keys, [&](float p) { return m.HipsAt(1, -0.006f * breath(p)); }),
               Sampled("Spine", "scale", length, keys,
                       [&](float p) { return glm::vec3(1 + 0.03f * breath(p), 1 + 0.012f * breath(p), 1 + 0.04f * breath(p)); }),
               Sampled("Head", "scale", length, keys,
                       [&](float p) {
                         return glm::vec3(1 / (1 + 0.03f * breath(p)), 1 / (1 + 0.012f * breath(p)), 1 / (1 + 0.04f * breath(p)));
                       }),
               Sampled("Spine", "euler", length, keys, [&](float p) { return glm::vec3(2.5f * breath(p), 0, 0); }),
               Sampled("Head", "euler", length, keys,
                       [&](float p) {
                         return glm::vec3(-3 * breath(p) + 4 * Bump(p, 0.55f, 0.8f), 14 * Bump(p, 0.05f, 0.45f) - 10 * Bump(p, 0.5f, 0.9f),
                                          6 * Bump(p, 0.1f, 0.4f));
                       }),
               Sampled("EarL", "euler", length, keys,
                       [&](float p) { return glm::vec3(-22 * flick(p, 0.28f), 0, 14 * flick(p, 0.28f) + 4 * breath(p)); }),
               Sampled("EarR", "euler", length, keys,
                       [&](float p) {
                         const float f = flick(p, 0.66f) + flick(p, 0.74f);
                         return glm::vec3(-20 * f, 0, -12 * f - 4 * breath(p));
                       }),
               Sampled("ArmL", "euler", length, keys, [&](float p) { return glm::vec3(-8 - 4 * breath(p), 0, 4); }),
               Sampled("ArmR", "euler", length, keys, [&](float p) { return glm::vec3(-8 - 4 * breath(p), 0, -4); }),
               Sampled("Tail", "euler", length, keys, [&](float p) { return glm::vec3(0, 18 * Bump(p, 0.4f, 0.5f), 0); })});
}

// A door is met with the whole body: up on the toes, leaning in, a paw thrown out and the head
// following it, all within the first fifth of a second so it shows while the clip fades out.
json Door(const Moves& m, const char* name, bool open) {
  const float length = 1.0f;
  const int keys = 30;
  const char* lead = open ? "ArmR" : "ArmL";
  const char* other = open ? "ArmL" : "ArmR";
  const float turn = open ? -1.0f : 1.0f;
  const auto act = [](float p) { return Ease(p, 0, 0.12f) * (1 - Ease(p, 0.55f, 1)); };
  return Clip(name, length, false,
              {Sampled("Hips", "position", length, keys, [&](float p) { return m.HipsAt(1, 0.05f * act(p), 0.04f * act(p)); }),
               Sampled("Hips", "scale", length, keys, [&](float p) { return glm::vec3(1 - 0.03f * act(p), 1 + 0.07f * act(p), 1 - 0.03f * act(p)); }),
               Sampled("Spine", "euler", length, keys,
                       [&](float p) { return glm::vec3((open ? 16.0f : 8.0f) * act(p), 22 * turn * act(p), 0); }),
               Sampled(lead, "euler", length, keys,
                       [&](float p) { return glm::vec3(-120 * act(p), 0, -75 * turn * act(p)); }),
               Sampled(other, "euler", length, keys, [&](float p) { return glm::vec3(-40 * act(p), 0, -10 * turn * act(p)); }),
               Sampled("Head", "euler", length, keys, [&](float p) { return glm::vec3(8 * act(p), 18 * turn * act(p), 0); }),
               Sampled("EarL", "euler", length, keys, [&](float p) { return glm::vec3(-20 * act(p), 0, 0); }),
               Sampled("EarR", "euler", length, keys, [&](float p) { return glm::vec3(-20 * act(p), 0, 0); })});
}

// A pounce: a quick crouch, a lunge with both paws out and the body stretched long, then back.
json Pounce(const Moves& m, float length) {
  const int keys = 36;
  const auto crouch = [](float p) { return Bump(p, 0, 0.14f); };
  const auto lunge = [](float p) { return Ease(p, 0.06f, 0.2f) * (1 - Ease(p, 0.5f, 1)); };
  return Clip("Catch", length, false,
              {Sampled("Hips", "position", length, keys,
                       [&](float p) {
                         const float sy = 1 - 0.15f * crouch(p) + 0.08f * lunge(p);
                         return m.HipsAt(sy, 0.10f * lunge(p), 0.22f * lunge(p));
                       }),
               Sampled("Hips", "scale", length, keys,
                       [&](float p) {
                         const float sy = 1 - 0.15f * crouch(p) + 0.08f * lunge(p);
                         return glm::vec3(1 + 0.08f * crouch(p) - 0.03f * lunge(p), sy, 1 + 0.08f * crouch(p) + 0.06f * lunge(p));
                       }),
               Sampled("Spine", "euler", length, keys, [&](float p) { return glm::vec3(10 * crouch(p) + 28 * lunge(p), 0, 0); }),
               Sampled("Head", "euler", length, keys, [&](float p) { return glm::vec3(-18 * lunge(p), 0, 0); }),
               Sampled("ArmL", "euler", length, keys, [&](float p) { return glm::vec3(30 * crouch(p) - 120 * lunge(p), 0, -18 * lunge(p)); }),
               Sampled("ArmR", "euler", length, keys, [&](float p) { return glm::vec3(30 * crouch(p) - 120 * lunge(p), 0, 18 * lunge(p)); }),
               Sampled("LegL", "euler", length, keys, [&](float p) { return glm::vec3(-20 * crouch(p) + 45 * lunge(p), 0, 0); }),
               Sampled("LegR", "euler", length, keys, [&](float p) { return glm::vec3(-20 * crouch(p) + 45 * lunge(p), 0, 0); }),
               Sampled("EarL", "euler", length, keys, [&](float p) { return glm::vec3(-40 * lunge(p), 0, 10 * lunge(p)); }),
               Sampled("EarR", "euler", length, keys, [&](float p) { return glm::vec3(-40 * lunge(p), 0, -10 * lunge(p)); }),
               Sampled("Tail", "euler", length, keys, [&](float p) { return glm::vec3(30 * lunge(p), 0, 0); })});
}

// The seeker stands and looks about: a long turn of the head one way, a pause, the other way,
// the body following a little and the ears turning to listen.
json SeekerIdle(const Moves& m) {
  const float length = 4.0f;
  const int keys = 48;
  const auto look = [](float p) { return 55 * (Ease(p, 0.05f, 0.2f) - 2 * Ease(p, 0.4f, 0.58f) + Ease(p, 0.8f, 0.95f)); };
  const auto breath = [](float p) { return 0.5f - 0.5f * std::cos(2 * kPi * p * 2); };
  return Clip("Idle", length, true,
              {Sampled("Hips", "position", length, keys, [&](float p) { return m.HipsAt(1, -0.008f * breath(p)); }),
               Sampled("Spine", "euler", length, keys, [&](float p) { return glm::vec3(3 * breath(p), 0.3f * look(p), 0); }),
               Sampled("Head", "euler", length, keys,
                       [&](float p) { return glm::vec3(6 * Bump(p, 0.22f, 0.38f) - 5 * Bump(p, 0.6f, 0.78f), 0.7f * look(p), 0.08f * look(p)); }),
               Sampled("EarL", "euler", length, keys, [&](float p) { return glm::vec3(-10 * Bump(p, 0.25f, 0.35f), 0.4f * look(p), 0); }),
               Sampled("EarR", "euler", length, keys, [&](float p) { return glm::vec3(-10 * Bump(p, 0.65f, 0.75f), 0.4f * look(p), 0); }),
               Sampled("ArmL", "euler", length, keys, [&](float p) { return glm::vec3(-10 - 5 * breath(p), 0, 6); }),
               Sampled("ArmR", "euler", length, keys, [&](float p) { return glm::vec3(-10 - 5 * breath(p), 0, -6); }),
               Sampled("Tail", "euler", length, keys, [&](float p) { return glm::vec3(-10, 25 * Wave(p, 2), 0); })});
}

// A trot that looks left and right as it goes: eight strides a clip, the head sweeping over
// the whole of it.
json SeekerTrot(const Moves& m) {
  const float length = 2.4f;
  const int keys = 64;
  constexpr float kStrides = 4;  // leg cycles a clip (two strides each)
  const auto look = [](float p) { return 50 * (Ease(p, 0.05f, 0.2f) - 2 * Ease(p, 0.45f, 0.62f) + Ease(p, 0.85f, 0.98f)); };
  return Clip("Walk", length, true,
              {Sampled("Hips", "position", length, keys,
                       [&](float p) { return m.HipsAt(1, 0.035f * std::abs(Wave(p, kStrides))); }),
               Sampled("Hips", "euler", length, keys, [&](float p) { return glm::vec3(8, 0, 5 * Wave(p, kStrides)); }),
               Sampled("Spine", "euler", length, keys, [&](float p) { return glm::vec3(6, 0.25f * look(p) - 6 * Wave(p, kStrides), 0); }),
               Sampled("Head", "euler", length, keys, [&](float p) { return glm::vec3(-8, 0.7f * look(p), 0.1f * look(p)); }),
               Sampled("LegL", "euler", length, keys, [&](float p) { return glm::vec3(38 * Wave(p, kStrides), 0, 0); }),
               Sampled("LegR", "euler", length, keys, [&](float p) { return glm::vec3(-38 * Wave(p, kStrides), 0, 0); }),
               Sampled("ArmL", "euler", length, keys, [&](float p) { return glm::vec3(-20 - 35 * Wave(p, kStrides), 0, 8); }),
               Sampled("ArmR", "euler", length, keys, [&](float p) { return glm::vec3(-20 + 35 * Wave(p, kStrides), 0, -8); }),
               Sampled("EarL", "euler", length, keys, [&](float p) { return glm::vec3(-8, 0.3f * look(p), 0); }),
               Sampled("EarR", "euler", length, keys, [&](float p) { return glm::vec3(-8, 0.3f * look(p), 0); }),
               Sampled("Tail", "euler", length, keys, [&](float p) { return glm::vec3(-20, 14 * Wave(p, kStrides, 0.25f), 0); })});
}

}  // namespace

std::vector<ClipFile> CharacterClips() {
  std::vector<ClipFile> files;
  const Moves rabbit{1};
  for (const json& clip : {RabbitIdle(rabbit), Hop(rabbit, "Walk", 0.42f, 1), Hop(rabbit, "WalkBack", 0.5f, -1),
                           Door(rabbit, "OpenDoor", true), Door(rabbit, "CloseDoor", false), Pounce(rabbit, 1.2f)})
    files.push_back({"Animations/Rabbit/" + clip["name"].get<std::string>(), clip});
  // Seekers are bigger, so their hips sit higher; they idle, trot and catch.
  for (const auto& [folder, scale] : {std::pair{"Animations/AI1/", 1.3f}, std::pair{"Animations/AI2/", 1.4f}}) {
    const Moves seeker{scale};
    for (const json& clip : {SeekerIdle(seeker), SeekerTrot(seeker), Pounce(seeker, 1.2f)})
      files.push_back({folder + clip["name"].get<std::string>(), clip});
  }
  return files;
}

}  // namespace burrow::models
