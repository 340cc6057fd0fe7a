// Against the fonts installed on this machine: the bootstrap installs WenQuanYi Micro Hei.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/ui/font_face.h"
#include "platform/ui/font_glyph_cache.h"
#include "platform/ui/font_locator.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"

namespace burrow {
namespace {

// Shown as the skip reason wherever a real font is needed, so a machine without one skips these
// tests instead of failing them.
constexpr const char* kNoFont = "fontconfig finds no font covering Chinese here (install fonts-wqy-microhei)";

std::optional<FontSelection> SystemFont() {
  // The search runs once per process and its outcome is kept, even an empty one. Its log lines are
  // captured and kept off the console, which is switched on again before the result is returned.
  static const std::optional<FontSelection> font = [] {
    log::LogCapture quiet;
    log::SetConsoleEnabled(false);
    auto found = LocateCjkFont();
    log::SetConsoleEnabled(true);
    return found;
  }();
  return font;
}

TEST(FontLocator, FindsAFontThatCoversChinese) {
  const auto font = SystemFont();
  if (!font) GTEST_SKIP() << kNoFont;
  EXPECT_TRUE(std::filesystem::exists(font->regular.path)) << font->regular.path;
  // The family name is only certain where this font file is installed; elsewhere another font that
  // covers Chinese is just as valid.
  if (std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) {
    EXPECT_EQ(font->regular.family, kPreferredUiFontFamily);
  }
  auto face = FontFace::Load(font->regular);
  ASSERT_TRUE(face);
  for (char32_t c : std::u32string_view(U"你有秒时间躲藏变身提示箭头加油！")) {
    EXPECT_TRUE(face->HasGlyph(c)) << "U+" << std::hex << static_cast<unsigned>(c);
  }
}

TEST(FontLocator, ExplicitFileIsUsedOrReported) {
  // The errors below are expected, so they are kept off the console and read from the capture; the
  // last line of the test turns the console on again.
  log::SetConsoleEnabled(false);
  log::LogCapture capture;
  EXPECT_FALSE(LocateUiFont("/nonexistent/font.ttf"));
  EXPECT_TRUE(capture.Contains("[error] font file cannot be read: /nonexistent/font.ttf"));

  const std::string path = (std::filesystem::temp_directory_path() / "burrow_not_a_font.ttf").string();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // file is looked up.
  std::ofstream(path) << "not a font";
  // Locating a file does not parse it: this one is accepted here and refused only when the glyph
  // cache opens it.
  const auto file = LocateUiFont(path);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->regular.path, path);
  EXPECT_FALSE(file->bold);
  // The file exists but FreeType cannot read it: the load fails with a line, not a crash.
  EXPECT_FALSE(GlyphCache::Open(*file));
  EXPECT_TRUE(capture.Contains("[error] FreeType cannot open the font " + path));
  std::filesystem::remove(path);
  log::SetConsoleEnabled(true);
}

class FontRendering : public ::testing::Test {
 protected:
  // Each test gets its own empty cache, so glyph counts and dirty state start from nothing. A skip
  // or a failed assertion here keeps the test body from running.
  void SetUp() override {
    const auto font = SystemFont();
    if (!font) GTEST_SKIP() << kNoFont;
    cache_ = GlyphCache::Open(*font, {.page_size = 512, .max_pages = 4, .padding = 1});
    ASSERT_TRUE(cache_);
  }

  // Sum of coverage under a glyph's atlas rect.
  long Ink(const GlyphInfo& glyph) const {
    // The glyph must have a bitmap: a page of -1, as a space has, is no valid page to read.
    const AtlasPage& page = cache_->Atlas().Page(glyph.page);
    // UVs are fractions of the page, so multiplying by its size gives texels: 0.25 on a 512 page
    // is column 128.
    const int x0 = static_cast<int>(glyph.uv_top_left.x * page.size);
    const int y0 = static_cast<int>(glyph.uv_top_left.y * page.size);
    long ink = 0;
    for (int y = y0; y < y0 + glyph.height; ++y) {
      for (int x = x0; x < x0 + glyph.width; ++x) ink += page.pixels[static_cast<std::size_t>(y) * page.size + x];
    }
    return ink;
  }

  std::unique_ptr<GlyphCache> cache_;
};

TEST_F(FontRendering, LaysOutATipWithRealGlyphs) {
  const auto runs = ParseRichText("你有<size=30><color=#7B68EE>20秒</color></size>时间去躲藏", {24, {}, false});
  const TextLayout layout = LayoutText(runs, {{400, 60}, HorizontalAlign::kCenter, VerticalAlign::kMiddle}, *cache_);
  // Two characters before the coloured run, three in it and five after make ten quads. Indices 2
  // to 4 are therefore the 30 px run, and 5 is the first character after it.
  ASSERT_EQ(layout.quads.size(), 10u);
  EXPECT_EQ(layout.line_count, 1);
  // Seven full-width characters at 24 px and one at 30 px come to about 198, and two digits at 30
  // px add roughly 30 more. The bounds are loose because real advances depend on the installed
  // font.
  EXPECT_GT(layout.size.x, 200);
  EXPECT_LT(layout.size.x, 300);
  const LineMetrics big = cache_->Metrics(30);
  EXPECT_EQ(layout.size.y, big.line_height);  // the 30 px run sets the line's height
  EXPECT_GT(big.ascender, 0);
  EXPECT_LT(big.descender, 0);
  EXPECT_GE(big.line_height, big.ascender - big.descender);

  for (const GlyphQuad& quad : layout.quads) {
    // The text is centred in a 400 by 60 box that it fits, so no quad may stick out of it.
    EXPECT_GE(quad.min.x, 0);
    EXPECT_LE(quad.max.x, 400);
    EXPECT_GE(quad.min.y, 0);
    EXPECT_LE(quad.max.y, 60);
    EXPECT_LT(quad.uv_top_left.x, quad.uv_bottom_right.x);
    EXPECT_LT(quad.uv_top_left.y, quad.uv_bottom_right.y);  // rows go down the page
    EXPECT_LE(quad.uv_bottom_right.x, 1);
    EXPECT_LE(quad.uv_bottom_right.y, 1);
  }
  EXPECT_EQ(layout.quads[2].color, (TextColor{0x7B, 0x68, 0xEE, 0xFF}));  // "2"
  EXPECT_EQ(layout.quads[5].color, TextColor{});                         // "时"
  // The 30 px "秒" is taller than the 24 px "有" beside it.
  EXPECT_GT(layout.quads[4].max.y - layout.quads[4].min.y, layout.quads[1].max.y - layout.quads[1].min.y);
}

TEST_F(FontRendering, CachesEachGlyphOnceAndReportsOnlyNewTexels) {
  const auto runs = ParseRichText("变身<b>变身</b>", {24, {}, false});
  LayoutText(runs, {{400, 60}}, *cache_);
  EXPECT_EQ(cache_->CachedGlyphCount(), 4u);  // regular and bold are separate glyphs
  // Taking the dirty area also clears it; without this the check after the second layout would
  // still see the texels of the first.
  ASSERT_TRUE(cache_->Atlas().TakeDirty(0));

  LayoutText(runs, {{400, 60}}, *cache_);
  EXPECT_EQ(cache_->CachedGlyphCount(), 4u);
  EXPECT_FALSE(cache_->Atlas().AnyDirty());

  const GlyphInfo one = cache_->Glyph(U'变', 24, false);
  const GlyphInfo again = cache_->Glyph(U'变', 24, false);
  EXPECT_EQ(one.uv_top_left, again.uv_top_left);
  EXPECT_FALSE(cache_->Atlas().AnyDirty());
  // The new size needs a bitmap of its own, which marks the atlas dirty again after the cached
  // lookups left it clean.
  cache_->Glyph(U'变', 25, false);  // another size is another glyph
  EXPECT_TRUE(cache_->Atlas().AnyDirty());
}

TEST_F(FontRendering, SyntheticBoldIsHeavierAndWider) {
  const GlyphInfo regular = cache_->Glyph(U'躲', 32, false);
  const GlyphInfo bold = cache_->Glyph(U'躲', 32, true);
  // Both glyphs need a bitmap before Ink can read their pages.
  ASSERT_GE(regular.page, 0);
  ASSERT_GE(bold.page, 0);
  EXPECT_GT(bold.advance, regular.advance);
  // Bold must carry over a tenth more coverage: if the regular glyph sums to 1000, bold has to
  // exceed 1100.
  EXPECT_GT(Ink(bold), Ink(regular) * 11 / 10);
}

TEST_F(FontRendering, MissingCharactersStillTakeSpace) {
  const GlyphInfo missing = cache_->Glyph(0x10FFFD, 24, false);  // a private-use code point
  EXPECT_GT(missing.advance, 0);
  const GlyphInfo space = cache_->Glyph(U' ', 24, false);
  EXPECT_GT(space.advance, 0);
  // Page -1 marks a glyph with nothing to draw, which still moves the pen by its advance.
  EXPECT_EQ(space.page, -1);
}

TEST_F(FontRendering, AdvancesAloneMatchTheRasterisedGlyphs) {
  // Scaled texts are measured with advances alone: they must agree with the drawn glyphs'.
  for (const bool bold : {false, true}) {
    for (const char32_t c : std::u32string_view(U"躲A ！W")) {
      // The advance is asked for before the glyph is rasterised, so it cannot simply come from a
      // glyph already in the cache. The two must be exactly equal, not just close.
      const float advance = cache_->Advance(c, 27, bold);
      EXPECT_EQ(advance, cache_->Glyph(c, 27, bold).advance) << "U+" << std::hex << static_cast<unsigned>(c) << bold;
    }
  }
  const std::size_t placed = cache_->CachedGlyphCount();
  // This character has not been used in this test, so placing a bitmap for it would raise the
  // count.
  cache_->Advance(U'藏', 27, false);
  EXPECT_EQ(cache_->CachedGlyphCount(), placed);  // measuring places no bitmap
}

}  // namespace
}  // namespace burrow
