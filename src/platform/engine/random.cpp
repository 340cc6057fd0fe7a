/*
 * Draws uniform numbers, returning min for empty ranges.
 */
#include "platform/engine/random.h"

namespace burrow {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(engine_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // The distribution excludes its upper bound; one step up brings max inside.
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(engine_);
}

}  // namespace burrow
