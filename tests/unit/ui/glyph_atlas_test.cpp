/*
 * Checks the glyph atlas from the outside: placements must stay inside their page, keep clear of
 * each other and hold their pixels, changed regions must be reported until taken, and bitmaps that
 * cannot fit must be refused. Add returns an optional placement, which leads the checks to the
 * page and rectangle to compare. Each test builds its own small atlas, so no state passes between
 * tests.
 */
#include "platform/ui/glyph_atlas.h"

#include <gtest/gtest.h>

#include <random>

namespace burrow {
namespace {

struct Placed {
  AtlasPlacement placement;
  std::uint8_t fill;
};

std::vector<std::uint8_t> Bitmap(int width, int height, std::uint8_t fill) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, fill);
}

// Widens both rectangles' reach by `gap`, so two that lie exactly `gap` apart do not count as
// overlapping. With gap 1, a at x 1 and 10 wide clears b at x 12, since 12 < 1 + 10 + 1 is false;
// b at x 11 would fail.
bool Overlap(const AtlasRect& a, const AtlasRect& b, int gap) {
  return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap &&
         b.y < a.y + a.height + gap;
}

TEST(GlyphAtlas, PacksManyGlyphsWithoutOverlapAcrossNewPages) {
  GlyphAtlas atlas({.page_size = 128, .max_pages = 64, .padding = 1});
  std::mt19937 random(7);
  std::uniform_int_distribution<int> side(3, 30);
  std::vector<Placed> placed;
  long long area = 0;
  for (int i = 0; i < 600; ++i) {
    const int width = side(random);
    const int height = side(random);
    // Fills run from 1 to 250 and then repeat, so glyphs added one after another differ and none
    // is filled with 0, which could pass for an unwritten texel.
    const auto fill = static_cast<std::uint8_t>(1 + i % 250);
    auto placement = atlas.Add(width, height, Bitmap(width, height, fill));
    ASSERT_TRUE(placement) << "glyph " << i;
    placed.push_back({*placement, fill});
    area += static_cast<long long>(width) * height;
  }
  ASSERT_GT(atlas.PageCount(), 1);

  for (std::size_t i = 0; i < placed.size(); ++i) {
    const AtlasRect& a = placed[i].placement.rect;
    EXPECT_GE(a.x, 1);
    EXPECT_GE(a.y, 1);
    // Right and bottom edges are exclusive: 128 less one texel of padding is 127.
    EXPECT_LE(a.x + a.width, 127);
    EXPECT_LE(a.y + a.height, 127);
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      if (placed[j].placement.page != placed[i].placement.page) continue;
      EXPECT_FALSE(Overlap(a, placed[j].placement.rect, 1)) << "glyphs " << i << " and " << j;
    }
    // Every texel still holds what was written there: nothing later overwrote it.
    const AtlasPage& page = atlas.Page(placed[i].placement.page);
    for (int y = a.y; y < a.y + a.height; ++y) {
      for (int x = a.x; x < a.x + a.width; ++x) {
        ASSERT_EQ(page.pixels[static_cast<std::size_t>(y) * page.size + x], placed[i].fill);
      }
    }
  }
  // A broken skyline that leaves most of each page empty would still pass the checks above.
  EXPECT_GT(static_cast<double>(area) / (atlas.PageCount() * 128.0 * 128.0), 0.6);
}

TEST(GlyphAtlas, TracksWhatChangedUntilTaken) {
  GlyphAtlas atlas({.page_size = 64, .max_pages = 2, .padding = 1});
  EXPECT_FALSE(atlas.AnyDirty());

  const auto first = atlas.Add(10, 10, Bitmap(10, 10, 9));
  ASSERT_TRUE(first);
  EXPECT_TRUE(atlas.AnyDirty());
  EXPECT_EQ(atlas.TakeDirty(0), (AtlasRect{0, 0, 64, 64}));  // a new page goes up whole
  EXPECT_FALSE(atlas.AnyDirty());
  EXPECT_EQ(atlas.TakeDirty(0), std::nullopt);

  const auto second = atlas.Add(5, 8, Bitmap(5, 8, 9));
  const auto third = atlas.Add(6, 4, Bitmap(6, 4, 9));
  ASSERT_TRUE(second && third);
  const AtlasRect& b = second->rect;
  const AtlasRect& c = third->rect;
  // Two adds before one take are merged into their bounding box. For instance, 5x8 at (12, 1) and
  // 6x4 at (18, 1) give {12, 1, 12, 8}.
  const int x0 = std::min(b.x, c.x);
  const int y0 = std::min(b.y, c.y);
  EXPECT_EQ(atlas.TakeDirty(0), (AtlasRect{x0, y0, std::max(b.x + b.width, c.x + c.width) - x0,
                                           std::max(b.y + b.height, c.y + c.height) - y0}));
  EXPECT_EQ(atlas.TakeDirty(5), std::nullopt);
}

TEST(GlyphAtlas, RefusesWhatCannotFit) {
  GlyphAtlas atlas({.page_size = 32, .max_pages = 1, .padding = 1});
  EXPECT_FALSE(atlas.Add(0, 5, {}));
  EXPECT_FALSE(atlas.Add(31, 5, Bitmap(31, 5, 1)));  // wider than a page less its padding
  EXPECT_FALSE(atlas.Add(4, 4, Bitmap(4, 3, 1)));    // pixels do not match the size
  // 30 plus a texel of padding on both sides is exactly 32, the largest glyph this page takes.
  ASSERT_TRUE(atlas.Add(30, 30, Bitmap(30, 30, 1)));
  EXPECT_FALSE(atlas.Add(2, 2, Bitmap(2, 2, 1)));    // the only page allowed is full
  EXPECT_EQ(atlas.PageCount(), 1);
}

TEST(GlyphAtlas, SmallGlyphsStillFillOlderPages) {
  GlyphAtlas atlas({.page_size = 32, .max_pages = 4, .padding = 1});
  ASSERT_EQ(atlas.Add(20, 20, Bitmap(20, 20, 1))->page, 0);
  ASSERT_EQ(atlas.Add(20, 20, Bitmap(20, 20, 1))->page, 1);  // no room beside the first
  // Page 1 is the newest, yet page 0 must be tried: 1 + 20 + 1 + 8 + 1 = 31 texels fit in its 32.
  EXPECT_EQ(atlas.Add(8, 8, Bitmap(8, 8, 1))->page, 0);
}

}  // namespace
}  // namespace burrow
