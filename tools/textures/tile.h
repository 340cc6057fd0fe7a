// A square, seamlessly tiling image and the periodic noise the surfaces are painted from.
// Everything is a pure function of the pixel and a seed, so every run writes the same bytes.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace burrow::textures {

using Colour = glm::vec3;  // sRGB, 0..1

Colour Hex(unsigned rgb);

// A hash of integer coordinates to [0, 1).
float Hash(int x, int y, unsigned seed);

// Value noise with `cellsU` by `cellsV` lattice cells across the tile, wrapping at the tile's
// edges (u, v in [0, 1)), smooth between cells; in [0, 1).
float Noise(float u, float v, int cellsU, int cellsV, unsigned seed);
inline float Noise(float u, float v, int cells, unsigned seed) { return Noise(u, v, cells, cells, seed); }
// A few octaves of Noise from `cells` up, each twice as fine and half as strong; in [0, 1).
float Fractal(float u, float v, int cells, unsigned seed, int octaves = 4);

class Tile {
 public:
  explicit Tile(int side) : side_(side), pixels_(std::size_t(side) * side, Colour(0)) {}
  int side() const { return side_; }
  // Calls `paint(u, v)` at every pixel centre (u right, v down, both in [0, 1)).
  template <class Paint>
  void Fill(Paint paint) {
    for (int y = 0; y < side_; ++y)
      for (int x = 0; x < side_; ++x)
        pixels_[std::size_t(y) * side_ + x] = paint((x + 0.5f) / side_, (y + 0.5f) / side_);
  }
  // RGB PNG; false when it cannot be written.
  bool Write(const std::filesystem::path& file) const;

 private:
  int side_;
  std::vector<Colour> pixels_;
};

// Every surface of the level, as <dir>/<Name>.png; false when one could not be written.
bool WriteSurfaces(const std::filesystem::path& dir);

}  // namespace burrow::textures
