#include "platform/render/texture_mips.h"

#include <gtest/gtest.h>

namespace burrow::testing {
namespace {

Bitmap Rgba(int width, int height, std::vector<std::uint8_t> pixels) { return Bitmap{width, height, 4, std::move(pixels)}; }

// Black and white average to half the light, which sRGB writes as 188, not 128: a chain
// averaged in the bytes would darken every contrasty tile as it shrinks with distance.
TEST(TextureMipsTest, LevelsAverageLightNotBytesDownToOneTexel) {
  const auto chain = SrgbMipChain(Rgba(2, 2, {0, 0, 0, 255, 255, 255, 255, 0, 255, 255, 255, 0, 0, 0, 0, 255}));
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[1].width, 1);
  EXPECT_EQ(chain[1].height, 1);
  EXPECT_EQ(chain[1].pixels, (std::vector<std::uint8_t>{188, 188, 188, 128}));
  // A plain colour stays itself all the way down.
  std::vector<std::uint8_t> plain;
  for (int i = 0; i < 8 * 4; ++i) plain.insert(plain.end(), {200, 90, 17, 255});
  const auto down = SrgbMipChain(Rgba(8, 4, plain));
  ASSERT_EQ(down.size(), 4u);  // 8x4, 4x2, 2x1, 1x1
  EXPECT_EQ(down[2].width, 2);
  EXPECT_EQ(down[2].height, 1);
  EXPECT_EQ(down[3].pixels, (std::vector<std::uint8_t>{200, 90, 17, 255}));
}

TEST(TextureMipsTest, OddSidesAndBadInputsNeverReadPastThePixels) {
  // 3 x 1: the next level is 1 x 1 from the first two texels.
  const auto odd = SrgbMipChain(Rgba(3, 1, {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255}));
  ASSERT_EQ(odd.size(), 2u);
  EXPECT_EQ(odd[1].pixels, (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_TRUE(SrgbMipChain(Rgba(4, 4, std::vector<std::uint8_t>(10))).empty()) << "fewer pixels than the sides say";
  EXPECT_TRUE(SrgbMipChain(Rgba(0, 4, {})).empty());
  EXPECT_TRUE(SrgbMipChain(Bitmap{2, 2, 3, std::vector<std::uint8_t>(12)}).empty()) << "RGB, not RGBA";
}

}  // namespace
}  // namespace burrow::testing
