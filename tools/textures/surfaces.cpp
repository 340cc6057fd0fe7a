// The level's surfaces. Coloured ones (planks, tiles, brick, roof, grass, stone, rug) carry
// their own colours and go with a white material; neutral ones (plaster, wallpaper, siding,
// fabric, grain, door, leaves) are near white and take their hue from the material's colour,
// so one tile serves every wall, sofa or cupboard.
#include "tools/textures/tile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace burrow::textures {

namespace {

float Fract(float x) { return x - std::floor(x); }
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
Colour Mix(const Colour& a, const Colour& b, float t) { return a + (b - a) * t; }
Colour Grey(float v) { return Colour(v); }

// Distance in tile units from (u, v) to the nearest edge of its cell in a `cols` x `rows` grid.
float EdgeDistance(float u, float v, float cols, float rows) {
  const float fu = Fract(u * cols), fv = Fract(v * rows);
  return std::min(std::min(fu, 1 - fu) / cols, std::min(fv, 1 - fv) / rows);
}

// Floor planks: eight boards down the tile (v), two planks along each (u), ends staggered.
Colour Planks(float u, float v) {
  const int row = static_cast<int>(v * 8);
  const float shifted = Fract(u + Hash(row, 0, 11));
  const int plank = row * 2 + static_cast<int>(shifted * 2);
  const Colour light = Hex(0xAE8F6E), dark = Hex(0x84664C);
  Colour c = Mix(light, dark, Hash(plank, 1, 12) * 0.7f);
  const float grain = Noise(u, v, 3, 96, 13 + plank % 5);
  const float rings = std::sin((v * 8 * 6 + grain * 5 + Hash(plank, 2, 14) * 6) * 3.14159f);
  c *= 0.9f + 0.08f * rings + 0.06f * Fractal(u, v, 8, 15);
  const float seam = std::min(std::min(Fract(v * 8), 1 - Fract(v * 8)) * 64, std::min(Fract(shifted * 2), 1 - Fract(shifted * 2)) * 256);
  return c * (0.55f + 0.45f * Smooth(0.3f, 1.5f, seam));
}

// Kitchen floor: a checker of cream and terracotta tiles with grey grout.
Colour Tiles(float u, float v) {
  const int i = static_cast<int>(u * 4), j = static_cast<int>(v * 4);
  const Colour tile = ((i + j) % 2) ? Hex(0xB07A62) : Hex(0xE6DCC6);
  const float tone = 0.94f + 0.08f * Hash(i, j, 21) + 0.05f * Fractal(u, v, 8, 22, 3);
  const float edge = EdgeDistance(u, v, 4, 4) * 256;
  const Colour grout = Hex(0x9A958C);
  const Colour face = tile * tone * (0.92f + 0.08f * Smooth(1.5f, 5, edge));
  return Mix(grout, face, Smooth(1.0f, 2.0f, edge));
}

// A rug stretched once over its own shape: a border, a cream field and a diamond lattice.
Colour Rug(float u, float v) {
  const float border = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
  const Colour red = Hex(0x973A33), navy = Hex(0x33405E), cream = Hex(0xD6CAAE), gold = Hex(0x8E6C40);
  const float weave = 0.93f + 0.07f * Noise(u, v, 128, 31);
  if (border < 0.06f) return (border < 0.02f ? navy : red) * weave;
  if (border < 0.075f) return gold * weave;
  const float du = std::abs(Fract(u * 4) - 0.5f), dv = std::abs(Fract(v * 3) - 0.5f);
  const float diamond = du + dv;
  Colour c = cream;
  if (diamond < 0.3f) c = red;
  if (diamond < 0.16f) c = navy;
  if (diamond < 0.06f) c = gold;
  if (std::abs(diamond - 0.45f) < 0.02f) c = red;
  return c * weave;
}

// Painted plaster: near white with a soft cloud of unevenness.
Colour Plaster(float u, float v) { return Grey(0.9f + 0.07f * Fractal(u, v, 4, 41) + 0.03f * Noise(u, v, 64, 42)); }

// Wallpaper: broad and fine stripes with a small dotted motif.
Colour Wallpaper(float u, float v) {
  const float stripe = Fract(u * 8);
  float shade = stripe < 0.5f ? 0.97f : 0.91f;
  if (std::abs(stripe - 0.5f) < 0.03f || stripe < 0.03f) shade = 0.87f;
  const float du = Fract(u * 8 + 0.25f) - 0.5f, dv = Fract(v * 16) - 0.5f;
  if (stripe >= 0.5f && du * du + dv * dv * 0.25f < 0.012f) shade = 0.97f;
  return Grey(shade * (0.97f + 0.03f * Noise(u, v, 32, 51)));
}

// Clapboard siding: eight boards down the tile, each shaded into the shadow of the one above.
Colour Siding(float u, float v) {
  const float f = Fract(v * 8);
  const float grain = Noise(u, v, 4, 128, 61);
  float shade = 0.84f + 0.14f * f + 0.04f * grain;
  if (f > 0.94f) shade = 0.6f;
  return Grey(shade);
}

// Red brick in stretcher bond with pale mortar.
Colour Brick(float u, float v) {
  const int row = static_cast<int>(v * 8);
  const float shifted = u + (row % 2) * 0.125f;
  const int brick = row * 4 + (static_cast<int>(shifted * 4) % 4);
  const Colour body = Mix(Hex(0xA9523A), Hex(0x7A3526), Hash(brick, 0, 71)) * (0.92f + 0.12f * Fractal(u, v, 16, 72, 3));
  const float edge = EdgeDistance(shifted, v, 4, 8) * 256;
  return Mix(Hex(0xCFC6B4) * (0.9f + 0.1f * Noise(u, v, 64, 73)), body, Smooth(1.2f, 2.4f, edge));
}

// Clay roof tiles: rows of rounded tongues, each row lapping the one below.
Colour RoofTiles(float u, float v) {
  const int row = static_cast<int>(v * 8);
  const float shifted = Fract(u * 8 + (row % 2) * 0.5f);
  const float f = Fract(v * 8);
  // The tongue's rounded lower edge: below it shows the row underneath, in shadow.
  const float x = shifted - 0.5f, lip = 0.75f + 0.25f * std::sqrt(std::max(0.0f, 1 - 4 * x * x));
  const int tile = row * 8 + static_cast<int>(u * 8);
  const Colour clay = Mix(Hex(0xB5503A), Hex(0x8C3A2C), Hash(tile, 0, 81)) * (0.93f + 0.08f * Fractal(u, v, 8, 82, 3));
  if (f > lip) return clay * 0.55f;
  const float edge = std::min(shifted, 1 - shifted);
  return clay * (0.75f + 0.25f * f / lip) * (0.8f + 0.2f * Smooth(0, 0.12f, edge));
}

// Lawn: mottled greens with blades of light and dark.
Colour Grass(float u, float v) {
  const Colour base = Mix(Hex(0x4E8A34), Hex(0x79A846), Fractal(u, v, 4, 91));
  const float blade = Noise(u, v, 256, 64, 92);
  return base * (0.82f + 0.3f * blade) * (0.95f + 0.1f * Hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 93));
}

// Flagstones: a jittered grid of cells, each a stone of its own tone, in gravelly joints.
Colour Stone(float u, float v) {
  constexpr int kCells = 4;
  const int cu = static_cast<int>(u * kCells), cv = static_cast<int>(v * kCells);
  float nearest = 9, second = 9;
  int owner = 0;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      const int gi = cu + i, gj = cv + j;
      const int wi = (gi + kCells) % kCells, wj = (gj + kCells) % kCells;
      const float px = (gi + 0.2f + 0.6f * Hash(wi, wj, 101)) / kCells, py = (gj + 0.2f + 0.6f * Hash(wi, wj, 102)) / kCells;
      const float d = std::hypot(u - px, v - py);
      if (d < nearest) {
        second = nearest;
        nearest = d;
        owner = wj * kCells + wi;
      } else if (d < second) {
        second = d;
      }
    }
  const Colour stone = Mix(Hex(0xB8AE98), Hex(0x8F887A), Hash(owner, 0, 103)) * (0.9f + 0.12f * Fractal(u, v, 16, 104, 3));
  const Colour gravel = Hex(0x6E675C) * (0.8f + 0.4f * Hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 105));
  return Mix(gravel, stone, Smooth(0.006f, 0.016f, second - nearest));
}

// Woven fabric: a fine basket weave with a little slub.
Colour Fabric(float u, float v) {
  const float wu = std::sin(u * 3.14159f * 128), wv = std::sin(v * 3.14159f * 128);
  const float weave = (wu > 0) == (wv > 0) ? std::abs(wu) : std::abs(wv);
  return Grey(0.82f + 0.1f * weave + 0.05f * Noise(u, v, 8, 64, 111));
}

// Furniture wood: long streaks of grain, near white for the material to tint.
Colour Grain(float u, float v) {
  const float grain = Noise(u, v, 2, 48, 121);
  const float rings = std::sin((v * 24 + grain * 6) * 3.14159f);
  return Grey(0.86f + 0.07f * rings + 0.05f * Noise(u, v, 8, 128, 122));
}

// A door leaf: six raised panels in a frame (mapped once over each face of the leaf).
Colour Door(float u, float v) {
  const float grain = Grain(u * 0.5f, v).r;
  const int col = u < 0.5f ? 0 : 1;
  const float pu = (u - 0.12f - col * 0.44f) / 0.32f;
  const float heights[4] = {0.08f, 0.3f, 0.36f, 0.62f};
  const float ends[3] = {0.27f, 0.58f, 0.92f};
  float shade = 1;
  for (int r = 0; r < 3; ++r) {
    const float pv = (v - (r == 0 ? heights[0] : ends[r - 1] + 0.04f)) / (ends[r] - (r == 0 ? heights[0] : ends[r - 1] + 0.04f));
    if (pu < 0 || pu > 1 || pv < 0 || pv > 1) continue;
    const float edge = std::min(std::min(pu, 1 - pu) * 0.32f, std::min(pv, 1 - pv) * 0.3f);
    shade = edge < 0.008f ? 0.7f : edge < 0.03f ? (pu < 0.5f || pv < 0.5f ? 1.05f : 0.85f) : 0.95f;
  }
  return Grey(grain * shade);
}

// Foliage: clumps of leaves, light on top of their shadowed undersides.
Colour Leaves(float u, float v) {
  const float clumps = Fractal(u, v, 8, 131, 3);
  const float leaf = Noise(u, v, 64, 132);
  return Grey(0.62f + 0.3f * Smooth(0.35f, 0.7f, clumps) + 0.12f * leaf);
}

}  // namespace

bool WriteSurfaces(const std::filesystem::path& dir) {
  const std::pair<const char*, std::function<Colour(float, float)>> surfaces[] = {
      {"Planks", Planks}, {"Tiles", Tiles},         {"Rug", Rug},     {"Plaster", Plaster}, {"Wallpaper", Wallpaper},
      {"Siding", Siding}, {"Brick", Brick},         {"Roof", RoofTiles}, {"Grass", Grass},  {"Stone", Stone},
      {"Fabric", Fabric}, {"Grain", Grain},         {"Door", Door},   {"Leaves", Leaves}};
  // Sides in pixels: 256 for the patterned ones, 128 for the near-plain ones the material
  // tints (a texture costs its side squared times five thirds of four bytes, mips included).
  const std::set<std::string> plain = {"Plaster", "Wallpaper", "Siding", "Fabric", "Grain", "Leaves"};
  bool ok = true;
  for (const auto& [name, paint] : surfaces) {
    Tile tile(plain.contains(name) ? 128 : 256);
    tile.Fill(paint);
    ok &= tile.Write(dir / (std::string(name) + ".png"));
  }
  return ok;
}

}  // namespace burrow::textures
