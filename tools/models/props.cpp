/*
 * Builds the prop models from parametric pieces: lathed profiles, tubes along paths, boxes and
 * spheres. A builder makes its pieces around the z axis, moves them with Placed where needed, tags
 * them with a material name and colour through Coloured, and hands the list to Merge under the
 * model's name. Props runs the builders and returns the results. PropContent in templates.cpp
 * turns both kinds of name into paths, so model names must stay distinct, and pieces that share a
 * material name within a model must share its colour too.
 */
#include "tools/models/props.h"

#include <cmath>

namespace burrow::models {

namespace {

// Segments around a circle for pieces meant to look round. KettleTeapot passes 8 instead, which
// gives it an eight-sided body and lid.
constexpr int kRound = 32;

const glm::vec4 kPorcelain{0.94f, 0.93f, 0.89f, 1};
const glm::vec4 kCobalt{0.16f, 0.30f, 0.66f, 1};
const glm::vec4 kTerracotta{0.74f, 0.38f, 0.22f, 1};
const glm::vec4 kCherry{0.68f, 0.12f, 0.14f, 1};
const glm::vec4 kGold{0.86f, 0.68f, 0.26f, 1};
const glm::vec4 kPlasticWhite{0.90f, 0.91f, 0.93f, 1};
const glm::vec4 kPlasticBlack{0.09f, 0.09f, 0.11f, 1};
const glm::vec4 kGlowBlue{0.25f, 0.62f, 1.0f, 1};
const glm::vec4 kSteel{0.55f, 0.57f, 0.60f, 1};
const glm::vec4 kWalnut{0.42f, 0.26f, 0.15f, 1};
const glm::vec4 kLilac{0.72f, 0.62f, 0.86f, 1};

// Turns a lathe built along z to face -y (speaker cones, lenses).
glm::mat4 FacingFront(float x, float y, float z) {
  // The matrix turns first and moves second, so a piece pivots about its own origin. Profile
  // height then runs towards -y: a point at height 0.07 placed at y = -0.2 ends at y = -0.27.
  return glm::rotate(At(x, y, z), glm::radians(90.0f), glm::vec3(1, 0, 0));
}

// The profile starts and ends on the axis, which closes both faces. The disc rises from z = 0 to
// `thickness` rather than being centred on its origin.
Part Disc(float radius, float thickness, int segments = kRound) {
  return Lathe({{0, 0}, {radius, 0}, {radius, thickness}, {0, thickness}}, segments, true);
}

// A handle on the +x side of a body: a half loop in the x-z plane.
Part SideHandle(float bodyRadius, float centreHeight, float span, float thickness) {
  // The loop's centre is pulled in by one thickness, for the mug to x = 0.22 - 0.03 = 0.19, so the
  // loop does not start out at the body's surface. `bodyRadius` is therefore the radius near the
  // handle's height, not necessarily the widest one.
  return Tube(Arc({bodyRadius - thickness, 0, centreHeight}, {1, 0, 0}, {0, 0, 1}, span, -80, 80, 16), thickness, 12);
}

// Vessels: an outer profile up to the rim, then the inner wall down to the floor.
Part Vessel(const std::vector<ProfilePoint>& outside, float wall, float floorHeight, bool hard = false) {
  // `outside` must hold at least one point, run from bottom to rim and rise above `floorHeight`,
  // since the inner wall is traced from its last point backwards.
  std::vector<ProfilePoint> profile = outside;
  // Walks back down from the rim and stops at the first point not above the floor. For the mug
  // only the rim qualifies, giving (0.195, 0.50). The clamp keeps a wall thicker than the radius
  // from crossing the axis.
  for (auto it = outside.rbegin(); it != outside.rend() && it->height > floorHeight; ++it)
    profile.push_back({std::max(it->radius - wall, 0.0f), it->height});
  // Drops the last inner radius straight to the floor, then runs to the axis to close it. In the
  // mug these points are (0.195, 0.05) and (0, 0.05).
  profile.push_back({profile.back().radius, floorHeight});
  profile.push_back({0, floorHeight});
  return Lathe(profile, kRound, hard);
}

Model Mug() {
  return Merge("FirFloorCup1",
               {Coloured(Vessel({{0, 0}, {0.19f, 0}, {0.21f, 0.02f}, {0.22f, 0.50f}}, 0.025f, 0.05f, true), "Glaze",
                         kCobalt),
                Coloured(SideHandle(0.22f, 0.27f, 0.14f, 0.03f), "Glaze", kCobalt),
                Coloured(Lathe({{0.222f, 0.44f}, {0.224f, 0.47f}}, kRound), "Band", kPorcelain)});
}

Model Teacup() {
  // The profile goes out along the underside to the edge and returns along the top, ending at
  // height 0.03, where the cup's base begins.
  const Part saucer = Lathe({{0, 0}, {0.15f, 0}, {0.17f, 0.01f}, {0.33f, 0.035f}, {0.34f, 0.05f}, {0.30f, 0.045f},
                             {0.16f, 0.03f}, {0, 0.03f}},
                            kRound, true);
  const Part cup = Vessel({{0, 0.03f}, {0.11f, 0.03f}, {0.13f, 0.06f}, {0.19f, 0.16f}, {0.24f, 0.30f}, {0.25f, 0.34f}},
                          0.02f, 0.07f);
  // The handle gets 0.215, about the cup's radius at height 0.22, because the wall flares on to
  // 0.25 at the rim.
  return Merge("FirFloorCup2", {Coloured(saucer, "Porcelain", kPorcelain), Coloured(cup, "Porcelain", kPorcelain),
                                Coloured(SideHandle(0.215f, 0.22f, 0.08f, 0.022f), "Porcelain", kPorcelain),
                                Coloured(Lathe({{0.245f, 0.325f}, {0.252f, 0.345f}}, kRound), "Gilt", kGold),
                                Coloured(Lathe({{0.335f, 0.04f}, {0.342f, 0.052f}}, kRound), "Gilt", kGold)});
}

Model RoundTeapot() {
  std::vector<ProfilePoint> body{{0, 0}, {0.17f, 0}};
  // Samples an oval from 0.15 to 0.85 of a half turn, leaving out both poles so that the flat base
  // and the lid seat can take their place. At i = 6 the angle is a quarter turn, which gives the
  // widest point, radius 0.30 at height 0.27.
  for (int i = 1; i <= 12; ++i) {
    const float t = glm::pi<float>() * (0.15f + 0.7f * static_cast<float>(i) / 12.0f);
    body.push_back({0.30f * std::sin(t), 0.27f - 0.26f * std::cos(t)});
  }
  body.push_back({0.13f, 0.50f});
  body.push_back({0, 0.50f});
  // Starts at 0.49, just below the body's top at 0.50, so the two overlap and no gap shows.
  const Part lid = Lathe({{0, 0.49f}, {0.15f, 0.49f}, {0.15f, 0.51f}, {0.11f, 0.56f}, {0.05f, 0.58f}, {0, 0.58f}}, kRound);
  // The first point lies inside the belly, so the open join is hidden. The spout leaves on -x,
  // opposite the handle.
  const Part spout = Tube({{-0.24f, 0, 0.16f}, {-0.32f, 0, 0.22f}, {-0.38f, 0, 0.31f}, {-0.42f, 0, 0.40f}, {-0.46f, 0, 0.44f}},
                          0.038f, 12);
  return Merge("FirFloorTeaPot1",
               {Coloured(Lathe(body, kRound), "Body", kPorcelain), Coloured(lid, "Lid", kCobalt),
                Coloured(Placed(Sphere(0.04f), At(0, 0, 0.61f)), "Lid", kCobalt), Coloured(spout, "Body", kPorcelain),
                Coloured(SideHandle(0.30f, 0.28f, 0.15f, 0.032f), "Lid", kCobalt)});
}

Model KettleTeapot() {
  const Part body = Lathe({{0, 0}, {0.20f, 0}, {0.26f, 0.08f}, {0.26f, 0.42f}, {0.14f, 0.62f}, {0, 0.62f}}, 8, true);
  // Runs to a point at 0.70; the knob centred at 0.71 with radius 0.035 covers the tip.
  const Part lid = Lathe({{0, 0.61f}, {0.15f, 0.61f}, {0.0f, 0.70f}}, 8, true);
  const Part spout = Tube({{-0.22f, 0, 0.18f}, {-0.34f, 0, 0.34f}, {-0.46f, 0, 0.52f}}, 0.035f, 8);
  const Part bail = Tube(Arc({0, 0, 0.62f}, {1, 0, 0}, {0, 0, 1}, 0.2f, 10, 170, 16), 0.018f, 8);
  return Merge("FirFloorTeaPot2", {Coloured(body, "Enamel", kCherry), Coloured(lid, "Enamel", kCherry),
                                   Coloured(spout, "Enamel", kCherry), Coloured(bail, "Metal", kSteel),
                                   Coloured(Placed(Sphere(0.035f), At(0, 0, 0.71f)), "Metal", kSteel)});
}

Model SlimVase() {
  // Belly low, a narrow neck and a flared lip.
  const auto radius = [](float z) {
    // Two bell curves are added to a neck of 0.085: the belly peaks at height 0.32, with a radius
    // of about 0.345, and the lip at 1.0, with about 0.145.
    const float belly = 0.26f * std::exp(-std::pow((z - 0.32f) / 0.26f, 2.0f));
    const float lip = 0.06f * std::exp(-std::pow((z - 1.0f) / 0.07f, 2.0f));
    return 0.085f + belly + lip;
  };
  std::vector<ProfilePoint> outside{{0, 0}, {0.15f, 0}};
  for (int i = 1; i <= 16; ++i) {
    const float z = 1.0f * static_cast<float>(i) / 16.0f;
    outside.push_back({radius(z), z});
  }
  // Two porcelain bands standing just proud of the glaze.
  const auto band = [&](float from, float to) {
    // Takes its radii from the same curve as the body, so the bands follow any change to it. The
    // extra 0.006 keeps them clear of the glaze surface.
    return Coloured(Lathe({{radius(from) + 0.006f, from}, {radius(to) + 0.006f, to}}, kRound), "Pattern", kPorcelain);
  };
  // The inside floor is at 0.85, so only the top 0.15 is hollow; the samples at 0.875, 0.9375 and
  // 1.0 form the inner wall.
  return Merge("FirFloorVase1", {Coloured(Vessel(outside, 0.02f, 0.85f), "Glaze", kCobalt), band(0.30f, 0.35f),
                                 band(0.14f, 0.17f)});
}

Model Amphora() {
  std::vector<ProfilePoint> outside{{0, 0}, {0.14f, 0}, {0.16f, 0.04f}};
  for (int i = 1; i <= 14; ++i) {
    const float t = static_cast<float>(i) / 14.0f;
    // The factor 1.1 finishes the swell before the top, and the clamp holds the last two samples
    // at the neck radius 0.12. Without it the sine would turn negative and pinch the neck to about
    // 0.05 at i = 14.
    outside.push_back({0.12f + 0.22f * std::sin(glm::pi<float>() * std::min(t * 1.1f, 1.0f)), 0.04f + 0.62f * t});
  }
  outside.push_back({0.12f, 0.74f});
  outside.push_back({0.17f, 0.80f});
  Part left = SideHandle(0.30f, 0.56f, 0.12f, 0.025f);
  // SideHandle puts its loop on +x; negating x gives the matching one on -x.
  Part right = Placed(left, glm::scale(glm::mat4(1), {-1, 1, 1}));
  return Merge("FirFloorVase2", {Coloured(Vessel(outside, 0.02f, 0.6f), "Clay", kTerracotta),
                                 Coloured(left, "Clay", kTerracotta), Coloured(right, "Clay", kTerracotta),
                                 Coloured(Lathe({{0.335f, 0.33f}, {0.34f, 0.38f}}, kRound), "Paint", kPlasticBlack)});
}

Model GameHost() {
  return Merge("SecFloorGameHost",
               {Coloured(RoundedBox({0, 0, 0.46f}, {0.24f, 0.62f, 0.84f}, 0.035f), "Shell", kPlasticWhite),
                Coloured(RoundedBox({0, 0, 0.46f}, {0.12f, 0.64f, 0.86f}, 0.02f), "Core", kPlasticBlack),
                Coloured(Box({0, -0.322f, 0.46f}, {0.02f, 0.01f, 0.70f}), "Light", kGlowBlue),
                Coloured(Box({0.07f, -0.322f, 0.78f}, {0.05f, 0.01f, 0.012f}), "Core", kPlasticBlack),
                Coloured(Disc(0.18f, 0.04f), "Core", kPlasticBlack),
                // Vents along the top of each side panel.
                Coloured(Box({0.085f, 0, 0.885f}, {0.035f, 0.44f, 0.004f}), "Core", kPlasticBlack),
                Coloured(Box({-0.085f, 0, 0.885f}, {0.035f, 0.44f, 0.004f}), "Core", kPlasticBlack)});
}

// A pad lying flat: a body with two grips, sticks and face buttons. `boxy` gives the older,
// flatter design.
Model Gamepad(const char* name, const glm::vec4& shell, bool boxy) {
  std::vector<Part> parts;
  if (boxy) {
    parts.push_back(Coloured(RoundedBox({0, 0, 0.05f}, {0.44f, 0.20f, 0.10f}, 0.03f), "Shell", shell));
    for (const float x : {-0.22f, 0.22f})
      parts.push_back(Coloured(Placed(Lathe({{0, 0}, {0.10f, 0}, {0.10f, 0.10f}, {0, 0.10f}}, kRound, true), At(x, 0, 0)),
                               "Shell", shell));
  } else {
    // A unit sphere scaled by half-sizes: the body reaches from 0.01 to 0.13 in height, and the
    // grips below reach down to 0.
    parts.push_back(Coloured(Placed(Sphere(1), glm::scale(At(0, 0.02f, 0.07f), {0.24f, 0.12f, 0.06f})), "Shell", shell));
    for (const float x : {-0.19f, 0.19f})
      parts.push_back(Coloured(
          Placed(Sphere(1), glm::scale(glm::rotate(At(x, 0.07f, 0.06f), glm::radians(x > 0 ? -25.0f : 25.0f), {0, 0, 1}),
                                       {0.09f, 0.16f, 0.06f})),
          "Shell", shell));
    for (const float x : {-0.08f, 0.08f})
      parts.push_back(Coloured(Placed(Lathe({{0, 0}, {0.035f, 0}, {0.035f, 0.04f}, {0.045f, 0.05f}, {0, 0.055f}}, 16, true),
                                      At(x, 0.06f, 0.10f)),
                               "Sticks", kPlasticBlack));
  }
  // D-pad on the left, four buttons on the right.
  const float top = boxy ? 0.10f : 0.12f;
  parts.push_back(Coloured(Box({-0.17f, -0.02f, top}, {0.09f, 0.03f, 0.02f}), "Sticks", kPlasticBlack));
  parts.push_back(Coloured(Box({-0.17f, -0.02f, top}, {0.03f, 0.09f, 0.02f}), "Sticks", kPlasticBlack));
  for (const glm::vec2 offset : {glm::vec2(0.04f, 0), glm::vec2(0, -0.04f), glm::vec2(-0.04f, 0), glm::vec2(0, 0.04f)})
    parts.push_back(Coloured(Placed(Sphere(0.018f, 12), At(0.17f + offset.x, -0.02f + offset.y, top)), "Buttons",
                             {0.9f, 0.2f, 0.2f, 1}));
  return Merge(name, parts);
}

Model Projector() {
  std::vector<Part> parts{Coloured(RoundedBox({0, 0, 0.15f}, {0.52f, 0.44f, 0.20f}, 0.045f), "Case", kPlasticWhite)};
  for (const float x : {-0.21f, 0.21f})
    for (const float y : {-0.17f, 0.17f})
      parts.push_back(Coloured(Placed(Disc(0.03f, 0.05f, 12), At(x, y, 0)), "Trim", kPlasticBlack));
  // Begins 0.02 inside the case front at y = -0.22 and ends at y = -0.27, exactly where the lens
  // disc starts. Move the two together.
  parts.push_back(Coloured(Placed(Lathe({{0, 0}, {0.09f, 0}, {0.09f, 0.06f}, {0.07f, 0.07f}, {0, 0.07f}}, kRound, true),
                                  FacingFront(-0.12f, -0.2f, 0.15f)),
                           "Trim", kPlasticBlack));
  parts.push_back(Coloured(Placed(Disc(0.062f, 0.01f), FacingFront(-0.12f, -0.27f, 0.15f)), "Lens", kGlowBlue));
  for (int i = 0; i < 5; ++i)
    parts.push_back(Coloured(Box({0.08f + 0.03f * static_cast<float>(i), 0.05f, 0.255f}, {0.012f, 0.22f, 0.01f}), "Trim",
                             kPlasticBlack));
  return Merge("SecFloorGameProject", parts);
}

Model Stereo() {
  std::vector<Part> parts{Coloured(RoundedBox({0, 0, 0.5f}, {0.46f, 0.40f, 1.0f}, 0.025f), "Cabinet", kWalnut),
                          Coloured(RoundedBox({0, -0.195f, 0.5f}, {0.42f, 0.02f, 0.96f}, 0.008f), "Grille", kPlasticBlack)};
  // Cones face -y out of the baffle: a surround ring and a dished cone with a dust cap.
  const auto driver = [&](float height, float radius) {
    // Starts on the grille's front face at y = -0.205 and ends in a closed face at y = -0.235.
    parts.push_back(Coloured(Placed(Lathe({{radius * 0.25f, 0.0f}, {radius, 0.0f}, {radius * 1.08f, 0.015f}, {radius * 1.1f, 0.03f},
                                           {0, 0.03f}},
                                          kRound, true),
                                    FacingFront(0, -0.205f, height)),
                             "Trim", kSteel));
    // Set 0.001 in front of the ring's closed face; any further back and the dish would sink into
    // it.
    parts.push_back(Coloured(Placed(Lathe({{radius, 0.032f}, {radius * 0.3f, 0.0f}, {0, 0.03f}}, kRound),
                                    FacingFront(0, -0.236f, height)),
                             "Cone", {0.18f, 0.18f, 0.2f, 1}));
  };
  // The rings reach 1.1 times the radius, so these span heights 0.135 to 0.465, 0.517 to 0.803 and
  // 0.845 to 0.955 without touching.
  driver(0.30f, 0.15f);
  driver(0.66f, 0.13f);
  driver(0.90f, 0.05f);
  // A volume and a tone knob on the top.
  for (const float x : {-0.12f, 0.12f})
    parts.push_back(Coloured(Placed(Lathe({{0, 0}, {0.035f, 0}, {0.035f, 0.025f}, {0.028f, 0.035f}, {0, 0.035f}}, 16, true),
                                    At(x, -0.08f, 1.0f)),
                             "Trim", kSteel));
  return Merge("SecFloorStereo", parts);
}

Model Pillow() {
  // A sphere pushed towards a rounded box and flattened: full in the middle, thin at the edges.
  Part pillow = Sphere(1, 40);
  for (auto& p : pillow.positions) {
    // Powers below 1 push values outwards, 0.5 to about 0.73, while 0 and 1 stay put. The power is
    // taken of the magnitude and the sign restored, because a negative base would give NaN.
    const auto squarish = [](float v) { return std::copysign(std::pow(std::abs(v), 0.45f), v); };
    // Falls from 1 in the middle to 0.45 at the sides, which makes `half` drop from 0.11 to about
    // 0.065.
    const float edge = 1.0f - 0.55f * std::max(std::abs(squarish(p.x)), std::abs(squarish(p.y)));
    const float half = 0.11f * (0.35f + edge) / 1.35f;  // half the thickness, 0.11 in the middle
    // Adding 1 to the sphere's z lifts its lowest point to 0, so the pillow rests on the ground
    // and is 0.22 thick in the middle.
    p = {squarish(p.x) * 0.42f, squarish(p.y) * 0.30f, half * (p.z + 1)};
  }
  RecomputeNormals(pillow);  // the shape has changed
  return Merge("ThiFloorPillow", {Coloured(pillow, "Cloth", kLilac)});
}

}  // namespace

std::vector<Model> Props() {
  return {Mug(),        Teacup(),    RoundTeapot(),
          KettleTeapot(), SlimVase(), Amphora(),
          GameHost(),   Gamepad("SecFloorGamePad1", kPlasticBlack, false),
          Gamepad("SecFloorGamePad2", kPlasticWhite, true), Projector(),
          Stereo(),     Pillow()};
}

}  // namespace burrow::models
