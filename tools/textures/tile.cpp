/*
 * Makes the procedural noise for tiling surfaces and saves finished pixels as 8-bit RGB PNGs.
 * Fractal layers Noise, which blends Hash values from lattice corners. None of them keeps state,
 * so the same arguments and seed repeat the same pattern.
 */
#include "tools/textures/tile.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <system_error>

namespace burrow::textures {

Colour Hex(unsigned rgb) {
  return Colour((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255) / 255.0f;
}

float Hash(int x, int y, unsigned seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                    seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // Keeps 24 bits, which a float holds exactly, so the result stays below 1.
  return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

float Noise(float u, float v, int cellsU, int cellsV, unsigned seed) {
  const float x = u * cellsU, y = v * cellsV;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0, fy = y - y0;
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  // Wrapping corner indices makes opposite edges meet: with 8 cells, corner 8 reads corner 0 and
  // -1 reads 7.
  const auto at = [&](int i, int j) { return Hash(((i % cellsU) + cellsU) % cellsU, ((j % cellsV) + cellsV) % cellsV, seed); };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

float Fractal(float u, float v, int cells, unsigned seed, int octaves) {
  float sum = 0, weight = 0, amplitude = 1;
  for (int i = 0; i < octaves; ++i) {
    sum += Noise(u, v, cells << i, cells << i, seed + static_cast<unsigned>(i)) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
  }
  // Dividing by the summed amplitudes, 1.75 for three octaves, keeps the result within Noise's
  // range.
  return sum / weight;
}

bool Tile::Write(const std::filesystem::path& file) const {
  // A directory error is dropped here; the PNG write's result decides success.
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(pixels_.size() * 3);
  for (const Colour& p : pixels_)
    for (int c = 0; c < 3; ++c) bytes.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(p[c], 0.0f, 1.0f) * 255)));
  return stbi_write_png(file.string().c_str(), side_, side_, 3, bytes.data(), side_ * 3) != 0;
}

}  // namespace burrow::textures
