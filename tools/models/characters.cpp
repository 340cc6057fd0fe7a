/*
 * Builds the rabbits, the seekers, the heart, the hint arrow and the characters' animation clips
 * entirely from code. Character assembles coloured ellipsoids and cones at scale 1, binds each to
 * a single bone of Skeleton and merges them into one model. The clips address those bones by name,
 * and Moves reads the hips' rest position from the same Skeleton, so a change to the skeleton
 * reaches both. The scales given in Seekers must equal the ones looped over in CharacterClips, or
 * the seekers' hips will be keyed at the wrong height.
 */
#include "tools/models/characters.h"

#include <cmath>

namespace burrow::models {

namespace {

// The order must match the list in Skeleton, because these values serve both as parent indices
// there and as the joint each part is bound to: kArmL is 5, and ArmL is the entry at index 5. A
// new bone has to be inserted at the same place in both.
enum BoneIndex { kHips, kSpine, kHead, kEarL, kEarR, kArmL, kArmR, kLegL, kLegR, kTail };

constexpr int kSmooth = 20;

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

// The radii are applied first, then the turn, then the move, so radii run along the shape's own
// axes and the turn tilts the already stretched ellipsoid about its centre.
Part Ellipsoid(const glm::vec3& centre, const glm::vec3& radii, const glm::mat4& turn = glm::mat4(1)) {
  return Placed(Sphere(1, kSmooth), glm::translate(glm::mat4(1), centre) * turn * glm::scale(glm::mat4(1), radii));
}

// A cone standing on its base at `base`, tipped by `turn` (horns, spikes, pointed ears).
Part Cone(const glm::vec3& base, float radius, float height, const glm::mat4& turn = glm::mat4(1)) {
  // Minus 90 degrees about x carries +z to +y, standing the lathed profile up. It is applied
  // before `turn`, so the cone tips about the middle of its base, which stays at `base`.
  const glm::mat4 upright = glm::rotate(glm::mat4(1), glm::radians(-90.0f), glm::vec3(1, 0, 0));
  return Placed(Lathe({{0, 0}, {radius, 0}, {0, height}}, 16, true), glm::translate(glm::mat4(1), base) * turn * upright);
}

glm::mat4 Turn(float degrees, const glm::vec3& axis) { return glm::rotate(glm::mat4(1), glm::radians(degrees), axis); }

// One value per look. Snout reshapes several features at once: muzzle, nose, ears and tail.
enum class Oddity { None, ThirdEye, FourEars, Cyclops, Spikes, Horns, Snout };

// Looks are written as positional lists, so the order of these fields matters: a field inserted in
// the middle shifts every value after it.
struct Look {
  const char* name;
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

// Everything is modelled at scale 1 and the bind positions scaled with the whole model.
Model Character(const Look& look) {
  const float s = look.scale;
  // Holds just the skeleton, so that bind positions can be looked up while the parts are still
  // being made; its bones are handed to the merged model at the end.
  Model scratch{look.name, {}, Skeleton(s, look.headScale)};
  const auto bone = [&](int index) { return scratch.BindPosition(index); };
  const glm::mat4 scaled = glm::scale(glm::mat4(1), glm::vec3(s));
  std::vector<Part> parts;
  // Scaling is about the origin at ground level, so a larger character keeps its feet on y = 0.
  // The whole part follows one bone, with no blending at the joints.
  const auto add = [&](Part part, const char* material, const glm::vec4& colour, int boneIndex) {
    parts.push_back(Rigged(Coloured(Placed(part, scaled), material, colour), boneIndex));
  };

  // Body, haunches and feet.
  add(Ellipsoid({0, 0.36f, -0.02f}, {0.22f, 0.22f, 0.26f}), "Fur", look.fur, kHips);
  add(Ellipsoid({0, 0.56f, 0.05f}, {0.17f, 0.20f, 0.17f}), "Fur", look.fur, kSpine);
  add(Ellipsoid({0, 0.47f, 0.13f}, {0.13f, 0.17f, 0.12f}), "Belly", look.belly, kSpine);
  // A ball of radius 0.075 in the belly colour, or for Snout a long tail reaching 0.16 each way
  // along z in the fur colour. The material name stays "Belly" in both cases; just the colour
  // changes.
  add(Ellipsoid({0, 0.36f, -0.30f}, look.oddity == Oddity::Snout ? glm::vec3(0.09f, 0.09f, 0.16f) : glm::vec3(0.075f)),
      "Belly", look.oddity == Oddity::Snout ? look.fur : look.belly, kTail);
  // Side -1 is the left, matching the negative x of the left bones in Skeleton.
  for (const float side : {-1.0f, 1.0f}) {
    const int leg = side < 0 ? kLegL : kLegR;
    add(Ellipsoid({0.14f * side, 0.20f, -0.04f}, {0.095f, 0.16f, 0.15f}), "Fur", look.fur, leg);
    // The centre's height equals the vertical radius, 0.05, which puts the sole exactly on y = 0.
    add(Ellipsoid({0.13f * side, 0.05f, 0.07f}, {0.07f, 0.05f, 0.16f}), "Fur", look.fur, leg);
    add(Ellipsoid({0.13f * side, 0.48f, 0.18f}, {0.05f, 0.09f, 0.05f}, Turn(-20, {1, 0, 0})), "Fur", look.fur,
        side < 0 ? kArmL : kArmR);
  }

  // Head, face and ears, grown about the neck for big-headed looks.
  const glm::vec3 neck = bone(kHead) / s;
  // Read from right to left: move the neck to the origin, grow, move back. With headScale 1.6 the
  // skull's centre goes from y 0.81 to 0.72 + 0.09 * 1.6 = 0.864, while the neck stays put.
  const glm::mat4 head = glm::translate(glm::mat4(1), neck) * glm::scale(glm::mat4(1), glm::vec3(look.headScale)) *
                         glm::translate(glm::mat4(1), -neck);
  const auto addHead = [&](Part part, const char* material, const glm::vec4& colour, int boneIndex = kHead) {
    add(Placed(part, head), material, colour, boneIndex);
  };
  addHead(Ellipsoid({0, 0.81f, 0.09f}, {0.16f, 0.15f, 0.16f}), "Fur", look.fur);
  if (look.oddity == Oddity::Snout) {
    addHead(Ellipsoid({0, 0.77f, 0.24f}, {0.08f, 0.065f, 0.12f}), "Belly", look.belly);
    addHead(Ellipsoid({0, 0.79f, 0.355f}, glm::vec3(0.028f)), "Nose", look.nose);
  } else {
    addHead(Ellipsoid({0, 0.765f, 0.215f}, {0.085f, 0.055f, 0.05f}), "Belly", look.belly);
    addHead(Ellipsoid({0, 0.79f, 0.255f}, glm::vec3(0.022f)), "Nose", look.nose);
  }
  // Cyclops breaks out before the usual pair of eyes, getting one large eye on a white ball
  // instead. ThirdEye adds its forehead eye and then falls through to the pair, as every other
  // look does directly.
  switch (look.oddity) {
    case Oddity::Cyclops:
      addHead(Ellipsoid({0, 0.85f, 0.215f}, {0.075f, 0.065f, 0.04f}), "Belly", {1, 1, 1, 1});
      addHead(Ellipsoid({0, 0.85f, 0.245f}, glm::vec3(0.035f)), "Eyes", look.eyes);
      break;
    case Oddity::ThirdEye:
      addHead(Ellipsoid({0, 0.90f, 0.225f}, glm::vec3(0.03f)), "Eyes", look.eyes);
      [[fallthrough]];
    default:
      for (const float side : {-1.0f, 1.0f})
        addHead(Ellipsoid({0.075f * side, 0.845f, 0.215f}, glm::vec3(0.03f)), "Eyes", look.eyes);
  }

  const auto ear = [&](float side, float droop, float length, int boneIndex, float lean) {
    // The head's growth is already in the ear bone's position, so ears go through `add`; `addHead`
    // would move them a second time.
    const glm::vec3 base = bone(boneIndex) / s;
    // Droop turns the ear outwards about its base; lean tips it back a little.
    const glm::mat4 hang = Turn(-droop * side, {0, 0, 1}) * Turn(lean, {1, 0, 0});
    // A cone is placed by its base, so it needs no offset for its length, unlike the ellipsoids
    // below.
    if (look.oddity == Oddity::Snout) {
      add(Cone(base, 0.06f, 0.16f, hang), "Fur", look.fur, boneIndex);
      return;
    }
    // An ellipsoid is placed by its centre, so that is moved half a length along the turned ear,
    // which keeps the lower end on the bone. With a droop of 110 the tip ends below the root.
    add(Ellipsoid(base + glm::vec3(hang * glm::vec4(0, length * 0.5f, 0, 0)), {0.045f, length * 0.5f, 0.025f}, hang),
        "Fur", look.fur, boneIndex);
    // The lining sits 0.012 forward with a half depth of 0.016, so its front reaches 0.028 against
    // the outer ear's 0.025 and shows on that side alone. Being shorter and narrower leaves a rim
    // of fur around it.
    add(Ellipsoid(base + glm::vec3(hang * glm::vec4(0, length * 0.5f, 0.012f, 0)), {0.028f, length * 0.4f, 0.016f}, hang),
        "Nose", look.nose, boneIndex);
  };
  ear(-1, look.earDroopL, look.earLength, kEarL, -8);
  ear(1, look.earDroopR, look.earLength, kEarR, -8);
  // The second pair shares the bones of the first, so the existing clips swing all four. It is
  // splayed by 45 degrees, and its positive lean tips it forwards where the first pair's -8 tips
  // back.
  if (look.oddity == Oddity::FourEars) {
    ear(-1, 45, look.earLength * 0.8f, kEarL, 20);
    ear(1, 45, look.earLength * 0.8f, kEarR, 20);
  }
  // Placed through `addHead`, so they follow the head bone and its growth. The angle changes sign
  // with the side, so both lean outwards.
  if (look.oddity == Oddity::Horns)
    for (const float side : {-1.0f, 1.0f})
      addHead(Cone({0.09f * side, 0.92f, 0.12f}, 0.035f, 0.14f, Turn(-25 * side, {0, 0, 1})), "Extra", look.extra);
  if (look.oddity == Oddity::Spikes)
    for (int i = 0; i < 5; ++i) {
      // Runs 0, 0.25 ... 1 down the back: the first spike stands at y 0.62, the last at y 0.34,
      // tipped further back each time, from 40 to 80 degrees.
      const float t = static_cast<float>(i) / 4.0f;
      const glm::vec3 at{0, 0.62f - 0.28f * t, -0.10f - 0.16f * t};
      // The upper two (t = 0 and 0.25) move with the spine and the lower three with the hips, so
      // the row bends where the body does.
      add(Cone(at, 0.04f, 0.12f, Turn(-40 - 40 * t, {1, 0, 0})), "Extra", look.extra, t < 0.5f ? kSpine : kHips);
    }

  Model model = Merge(look.name, parts);
  // The joint indices stored in the parts refer to this list, so it must keep the order they were
  // bound in.
  model.bones = scratch.bones;
  return model;
}

const glm::vec4 kWhite{0.96f, 0.95f, 0.93f, 1};
const glm::vec4 kPink{0.95f, 0.55f, 0.62f, 1};
const glm::vec4 kBlack{0.05f, 0.05f, 0.06f, 1};
const glm::vec4 kCream{0.95f, 0.88f, 0.74f, 1};

}  // namespace

std::vector<Model> Rabbits() {
  const glm::vec4 glowRed{1.0f, 0.1f, 0.1f, 1};
  // Trailing fields left out take Look's defaults: Rabbit1 stops at the nose colour and so gets
  // 0.30 ears, no droop and no oddity. Setting a later field means writing out all those before
  // it.
  const std::vector<Look> looks = {
      {"Rabbit1", kWhite, kWhite, kBlack, kPink},
      {"Rabbit2", {0.55f, 0.38f, 0.24f, 1}, kCream, kBlack, kPink, 0.32f},
      {"Rabbit3", {0.62f, 0.62f, 0.65f, 1}, kWhite, kBlack, kPink, 0.30f, 110, 110},
      {"Rabbit4", {0.16f, 0.15f, 0.17f, 1}, kWhite, {0.35f, 0.2f, 0.1f, 1}, kPink, 0.28f},
      {"Rabbit5", {0.88f, 0.56f, 0.28f, 1}, kCream, kBlack, kPink, 0.34f, 15, 15},
      {"Rabbit_Ab1", {0.45f, 0.72f, 0.28f, 1}, {0.75f, 0.85f, 0.45f, 1}, {1.0f, 0.85f, 0.1f, 1}, {0.5f, 0.2f, 0.45f, 1},
       0.30f, 0, 120, 1, 1, Oddity::ThirdEye},
      {"Rabbit_Ab2", {0.52f, 0.30f, 0.72f, 1}, {0.80f, 0.70f, 0.92f, 1}, glowRed, {0.3f, 0.9f, 0.8f, 1}, 0.36f, 10, 10, 1, 1,
       Oddity::FourEars},
      {"Rabbit_Ab3", {0.90f, 0.86f, 0.35f, 1}, kWhite, {0.1f, 0.6f, 0.2f, 1}, kPink, 0.22f, 0, 0, 1.6f, 1, Oddity::Cyclops},
      {"Rabbit_Ab4", {0.14f, 0.20f, 0.46f, 1}, {0.35f, 0.45f, 0.75f, 1}, glowRed, {0.9f, 0.5f, 0.1f, 1}, 0.30f, 0, 0, 1, 1,
       Oddity::Spikes, {0.95f, 0.55f, 0.1f, 1}},
      {"Rabbit_Ab5", {0.72f, 0.10f, 0.12f, 1}, {0.25f, 0.05f, 0.06f, 1}, {1.0f, 0.9f, 0.2f, 1}, kBlack, 0.50f, 30, 30, 1, 1,
       Oddity::Horns, {0.95f, 0.92f, 0.80f, 1}},
  };
  std::vector<Model> models;
  for (const Look& look : looks) models.push_back(Character(look));
  return models;
}

// The scales 1.3 and 1.4 are repeated in CharacterClips, which keys the hips by them; change both
// together.
std::vector<Model> Seekers() {
  return {Character({"AI1", {0.88f, 0.42f, 0.12f, 1}, kWhite, kBlack, kBlack, 0.2f, 0, 0, 1.0f, 1.3f, Oddity::Snout}),
          Character({"AI2", {0.30f, 0.31f, 0.36f, 1}, {0.62f, 0.63f, 0.68f, 1}, {1.0f, 0.8f, 0.1f, 1}, kBlack, 0.2f, 20, 20,
                     1.1f, 1.4f, Oddity::Snout})};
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

// A curve of Euler angles (degrees) or local positions through the given keys.
json Keys(const std::vector<float>& times, const std::vector<glm::vec3>& values) {
  // Times and values are paired by index, so both lists need the same length; nothing here checks
  // it.
  json out = {{"times", times}, {"values", json::array()}};
  for (const auto& v : values) out["values"].push_back({v.x, v.y, v.z});
  return out;
}

// The bone is matched by name, so the string must be one used in Skeleton.
json Euler(const char* bone, const std::vector<float>& times, const std::vector<glm::vec3>& degrees) {
  return {{"bone", bone}, {"euler", Keys(times, degrees)}};
}

// `curves` arrives as a braced list of objects, which nlohmann turns into an array. Events is
// written even though it is empty.
json Clip(const char* name, float length, bool loop, json curves) {
  return {{"name", name}, {"length", length}, {"loop", loop}, {"curves", std::move(curves)}, {"events", json::array()}};
}

// Clips are authored at scale 1; `scale` moves the hips' keyed positions with the skeleton.
std::vector<json> Moves(float scale) {
  // A position key replaces the bone's local position instead of adding to it, so every hips key
  // has to start from this rest position: y 0.30 at scale 1, 0.39 at 1.3.
  const glm::vec3 hips = Skeleton(scale)[kHips].position;
  // The offset scales too: a hop of 0.10 at scale 1.3 reaches y 0.39 + 0.13 = 0.52.
  const auto hop = [&](float height, float forward) { return hips + glm::vec3(0, height, forward) * scale; };
  // Every curve ends on its first key, so the loop has no jump. The repeated zero keys hold each
  // ear still until its short flick, around 1.0 for the left and 1.6 for the right.
  const json idle = Clip("Idle", 2.0f, true,
                         {Euler("Spine", {0, 1, 2}, {{0, 0, 0}, {3, 0, 0}, {0, 0, 0}}),
                          Euler("Head", {0, 0.7f, 1.4f, 2}, {{0, 0, 0}, {-4, 8, 0}, {-4, -6, 0}, {0, 0, 0}}),
                          Euler("EarL", {0, 0.9f, 1.0f, 1.1f, 2}, {{0, 0, 0}, {0, 0, 0}, {-12, 0, 6}, {0, 0, 0}, {0, 0, 0}}),
                          Euler("EarR", {0, 1.5f, 1.6f, 1.7f, 2}, {{0, 0, 0}, {0, 0, 0}, {-12, 0, -6}, {0, 0, 0}, {0, 0, 0}}),
                          {{"bone", "Hips"}, {"position", Keys({0, 1, 2}, {hips, hop(-0.01f, 0), hips})}}});
  // A hop a step: legs push back while the body rises, then reach forward to land.
  const auto walk = [&](const char* name, float length, float direction) {
    // Direction -1 reverses the legs' swing and the hips' pitch; arms, ears and tail move the same
    // both ways. Both legs get identical keys, which makes it a hop and not a stride.
    const float swing = 35 * direction;
    // Key times are fractions of the length, so the gait keeps its rhythm at any duration: in the
    // 0.5 Walk the body peaks at 0.125 and the legs reach forward at 0.3.
    return Clip(name, length, true,
                {{{"bone", "Hips"}, {"position", Keys({0, 0.25f * length, 0.5f * length, length},
                                                       {hips, hop(0.10f, 0), hop(0.02f, 0), hips})}},
                 Euler("Hips", {0, 0.25f * length, 0.5f * length, length}, {{0, 0, 0}, {-8 * direction, 0, 0}, {4 * direction, 0, 0}, {0, 0, 0}}),
                 Euler("LegL", {0, 0.25f * length, 0.6f * length, length}, {{0, 0, 0}, {swing, 0, 0}, {-swing, 0, 0}, {0, 0, 0}}),
                 Euler("LegR", {0, 0.25f * length, 0.6f * length, length}, {{0, 0, 0}, {swing, 0, 0}, {-swing, 0, 0}, {0, 0, 0}}),
                 Euler("ArmL", {0, 0.5f * length, length}, {{-25, 0, 0}, {20, 0, 0}, {-25, 0, 0}}),
                 Euler("ArmR", {0, 0.5f * length, length}, {{-25, 0, 0}, {20, 0, 0}, {-25, 0, 0}}),
                 Euler("EarL", {0, 0.3f * length, length}, {{0, 0, 0}, {-18, 0, 0}, {0, 0, 0}}),
                 Euler("EarR", {0, 0.3f * length, length}, {{0, 0, 0}, {-18, 0, 0}, {0, 0, 0}}),
                 Euler("Tail", {0, 0.5f * length, length}, {{0, 0, 0}, {15, 0, 0}, {0, 0, 0}})});
  };
  // A door is pushed with one paw: reach, push, come back.
  const auto door = [&](const char* name, const char* arm, float twist) {
    // `twist` has opposite signs for the two arms, so closing with the left mirrors opening with
    // the right.
    return Clip(name, 1.0f, false,
                {Euler(arm, {0, 0.3f, 0.6f, 1.0f}, {{0, 0, 0}, {-85, 0, 0}, {-70, 0, 0}, {0, 0, 0}}),
                 Euler("Spine", {0, 0.3f, 0.6f, 1.0f}, {{0, 0, 0}, {10, twist, 0}, {12, twist, 0}, {0, 0, 0}}),
                 Euler("Head", {0, 0.3f, 1.0f}, {{0, 0, 0}, {8, 0, 0}, {0, 0, 0}})});
  };
  // The hips travel 0.25 forwards and then return to rest, so the clip leaves no lasting
  // displacement of its own.
  const json catchMove = Clip(
      "Catch", 1.2f, false,
      {{{"bone", "Hips"}, {"position", Keys({0, 0.3f, 0.6f, 1.2f}, {hips, hop(0.12f, 0.15f), hop(0, 0.25f), hips})}},
       Euler("Spine", {0, 0.3f, 0.6f, 1.2f}, {{0, 0, 0}, {25, 0, 0}, {20, 0, 0}, {0, 0, 0}}),
       Euler("ArmL", {0, 0.3f, 0.6f, 1.2f}, {{0, 0, 0}, {-100, 0, -20}, {-80, 0, 10}, {0, 0, 0}}),
       Euler("ArmR", {0, 0.3f, 0.6f, 1.2f}, {{0, 0, 0}, {-100, 0, 20}, {-80, 0, -10}, {0, 0, 0}}),
       Euler("EarL", {0, 0.3f, 1.2f}, {{0, 0, 0}, {-30, 0, 0}, {0, 0, 0}}),
       Euler("EarR", {0, 0.3f, 1.2f}, {{0, 0, 0}, {-30, 0, 0}, {0, 0, 0}})});
  return {idle, walk("Walk", 0.5f, 1), walk("WalkBack", 0.6f, -1), door("OpenDoor", "ArmR", -12),
          door("CloseDoor", "ArmL", 12), catchMove};
}

}  // namespace

std::vector<ClipFile> CharacterClips() {
  std::vector<ClipFile> files;
  for (const auto& clip : Moves(1)) files.push_back({"Animations/Rabbit/" + clip["name"].get<std::string>(), clip});
  // Seekers are bigger, so their hips sit higher; they only idle, walk and catch.
  for (const float scale : {1.3f, 1.4f}) {
    // Compares with the midpoint of the two scales, which avoids testing floats for equality: 1.3
    // goes to AI1 and 1.4 to AI2. A third scale would land in one of these folders.
    const std::string folder = scale < 1.35f ? "Animations/AI1/" : "Animations/AI2/";
    for (const auto& clip : Moves(scale)) {
      const auto name = clip["name"].get<std::string>();
      // These names must match those given in Moves; a clip renamed there would silently drop out
      // here. WalkBack and the door moves are left out.
      if (name == "Idle" || name == "Walk" || name == "Catch") files.push_back({folder + name, clip});
    }
  }
  return files;
}

}  // namespace burrow::models
