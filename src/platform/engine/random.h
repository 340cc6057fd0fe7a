// The engine's one random number generator, seedable from the command line.
#pragma once

#include <cstdint>
#include <random>

namespace burrow {

class Random {
 public:
  explicit Random(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}

  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // An integer in [min, max); min when the range is empty.
  int Range(int min, int max);
  // A float in [min, max].
  float Range(float min, float max);
  // A float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace burrow
