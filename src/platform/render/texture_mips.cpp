/*
 * Shrinks an RGBA image level by level to 1 x 1, each level built from the one before. Half turns
 * colour bytes into linear light through a table, averages blocks of two by two texels and encodes
 * the result back to sRGB bytes. SrgbMipChain checks the input first and returns an empty chain
 * for a bad one.
 */
#include "platform/render/texture_mips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace burrow {
namespace {

float Decode(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

std::uint8_t Encode(float linear) {
  const float c = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
  return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

const std::array<float, 256>& DecodeTable() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = Decode(static_cast<float>(i) / 255.0f);
    return t;
  }();
  return table;
}

Bitmap Half(const Bitmap& source) {
  const auto& linear = DecodeTable();
  Bitmap half;
  half.width = std::max(source.width / 2, 1);
  half.height = std::max(source.height / 2, 1);
  half.channels = 4;
  half.pixels.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
  const auto at = [&](int x, int y, int c) {
    return source.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width) + static_cast<std::size_t>(x)) * 4 +
                         static_cast<std::size_t>(c)];
  };
  for (int y = 0; y < half.height; ++y) {
    // On a side of 1 both indices clamp to 0, so the single row counts twice and the weight of
    // 0.25 still holds.
    const int y0 = std::min(y * 2, source.height - 1), y1 = std::min(y * 2 + 1, source.height - 1);
    for (int x = 0; x < half.width; ++x) {
      const int x0 = std::min(x * 2, source.width - 1), x1 = std::min(x * 2 + 1, source.width - 1);
      std::uint8_t* out = &half.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half.width) +
                                        static_cast<std::size_t>(x)) * 4];
      // Two black and two white texels average to 0.5 in linear light, which encodes to 188;
      // averaging the bytes would give 128.
      for (int c = 0; c < 3; ++c)
        out[c] = Encode((linear[at(x0, y0, c)] + linear[at(x1, y0, c)] + linear[at(x0, y1, c)] + linear[at(x1, y1, c)]) * 0.25f);
      // Adding 2 rounds to nearest: alphas 255, 255, 0, 0 give 512 / 4 = 128, not 127.
      out[3] = static_cast<std::uint8_t>((at(x0, y0, 3) + at(x1, y0, 3) + at(x0, y1, 3) + at(x1, y1, 3) + 2) / 4);
    }
  }
  return half;
}

}  // namespace

std::vector<Bitmap> SrgbMipChain(Bitmap level0) {
  std::vector<Bitmap> chain;
  const std::size_t expected =
      static_cast<std::size_t>(std::max(level0.width, 0)) * static_cast<std::size_t>(std::max(level0.height, 0)) * 4;
  if (level0.width <= 0 || level0.height <= 0 || level0.channels != 4 || level0.pixels.size() < expected) return chain;
  chain.push_back(std::move(level0));
  while (chain.back().width > 1 || chain.back().height > 1) chain.push_back(Half(chain.back()));
  return chain;
}

}  // namespace burrow
