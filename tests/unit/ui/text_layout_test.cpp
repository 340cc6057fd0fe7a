#include "platform/ui/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "fake_glyph_source.h"
#include "platform/ui/text_line_break.h"
#include "platform/ui/text_utf8.h"

namespace burrow {
namespace {

// With the fake at size 10: Latin glyphs 5 px, CJK 10 px, line height 12, ascender 8, and a
// bitmap's top 7 px above the baseline.
constexpr int kSize = 10;

std::vector<TextRun> Plain(std::string text, int size = kSize) { return {{std::move(text), {size, {}, false}}}; }

TextLayout Layout(const std::vector<TextRun>& runs, TextLayoutSettings settings) {
  testing::FakeGlyphSource glyphs;
  return LayoutText(runs, settings, glyphs);
}

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Reads the quads back as text, one string per drawn line from the top; a gap between two
// neighbouring bitmaps reads as a space.
std::vector<std::string> DrawnLines(const TextLayout& layout) {
  std::map<float, std::string, std::greater<>> by_top;
  std::map<float, float, std::greater<>> right_edge;
  for (const GlyphQuad& quad : layout.quads) {
    std::string& line = by_top[quad.max.y];
    if (!line.empty() && quad.min.x > right_edge[quad.max.y]) line += ' ';
    line += Utf8(static_cast<char32_t>(quad.uv_top_left.x));
    right_edge[quad.max.y] = quad.max.x;
  }
  std::vector<std::string> lines;
  for (auto& [top, text] : by_top) lines.push_back(text);
  return lines;
}

struct AlignCase {
  HorizontalAlign horizontal;
  VerticalAlign vertical;
  float left;      // of the first glyph
  float baseline;  // of the line
};

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, PlacesTheLineInTheRect) {
  // "abcd" is 20 × 12 in a 100 × 50 rect; y grows upward from the rect's bottom edge.
  const AlignCase& c = GetParam();
  const TextLayout layout = Layout(Plain("abcd"), {{100, 50}, c.horizontal, c.vertical});
  ASSERT_EQ(layout.quads.size(), 4u);
  EXPECT_EQ(layout.quads[0].min.x, c.left);
  EXPECT_EQ(layout.quads[0].max.y, c.baseline + 7);
  EXPECT_EQ(layout.quads[0].min.y, c.baseline - 2);
  EXPECT_EQ(layout.quads[3].max.x, c.left + 20);
  EXPECT_EQ(layout.size, glm::vec2(20, 12));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextAlignment,
    ::testing::Values(AlignCase{HorizontalAlign::kLeft, VerticalAlign::kTop, 0, 42},
                      AlignCase{HorizontalAlign::kCenter, VerticalAlign::kTop, 40, 42},
                      AlignCase{HorizontalAlign::kRight, VerticalAlign::kTop, 80, 42},
                      AlignCase{HorizontalAlign::kLeft, VerticalAlign::kMiddle, 0, 23},
                      AlignCase{HorizontalAlign::kCenter, VerticalAlign::kMiddle, 40, 23},
                      AlignCase{HorizontalAlign::kRight, VerticalAlign::kBottom, 80, 4}));

struct WrapCase {
  const char* name;
  const char* text;
  float width;
  std::vector<std::string> lines;
};

class TextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, BreaksWhereTheScriptAllows) {
  const WrapCase& c = GetParam();
  const TextLayout layout = Layout(Plain(c.text), {{c.width, 100}});
  EXPECT_EQ(DrawnLines(layout), c.lines);
  EXPECT_EQ(layout.line_count, static_cast<int>(c.lines.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrap,
    ::testing::Values(
        WrapCase{"latin_at_spaces", "aaa bbb ccc", 40, {"aaa bbb", "ccc"}},
        WrapCase{"latin_exact_fit", "aaa bbb ccc", 35, {"aaa bbb", "ccc"}},
        WrapCase{"latin_just_short", "aaa bbb ccc", 34, {"aaa", "bbb", "ccc"}},
        WrapCase{"spaces_hang_at_the_edge", "aaa     bbb", 20, {"aaa", "bbb"}},
        WrapCase{"long_word_split", "aaaaaaaaaa", 20, {"aaaa", "aaaa", "aa"}},
        WrapCase{"cjk_between_characters", "你有二十秒时间", 35, {"你有二", "十秒时", "间"}},
        WrapCase{"comma_never_starts_a_line", "你好，世界", 20, {"你", "好，", "世界"}},
        WrapCase{"bracket_never_ends_a_line", "你（好）", 30, {"你", "（好）"}},
        WrapCase{"latin_then_cjk", "AI藏身", 25, {"AI藏", "身"}},
        WrapCase{"latin_word_kept_whole_before_cjk", "找hello", 30, {"找", "hello"}},
        WrapCase{"narrower_than_one_glyph", "你好", 4, {"你", "好"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, NoWrapKeepsOneLine) {
  TextLayoutSettings settings{{10, 100}};
  settings.wrap = false;
  const TextLayout layout = Layout(Plain("aaa bbb ccc"), settings);
  EXPECT_EQ(DrawnLines(layout), std::vector<std::string>{"aaa bbb ccc"});
  EXPECT_EQ(layout.size.x, 55);
}

TEST(TextLayout, NewlinesStartLinesAndEmptyLinesKeepTheirHeight) {
  const TextLayout layout = Layout(Plain("ab\n\ncd\n"), {{100, 100}});
  ASSERT_EQ(layout.quads.size(), 4u);
  EXPECT_EQ(layout.line_count, 4);  // the trailing newline opens an empty last line
  EXPECT_EQ(layout.quads[0].max.y - 7, 92);  // baseline of line 1
  EXPECT_EQ(layout.quads[2].max.y - 7, 68);  // line 3, two line heights (24) lower
  EXPECT_EQ(layout.quads[2].min.x, 0);
  EXPECT_EQ(layout.size, glm::vec2(10, 48));
}

TEST(TextLayout, CarriageReturnsAndControlsAreNotDrawn) {
  const TextLayout layout = Layout(Plain("a\r\nb\x01"), {{100, 100}});
  EXPECT_EQ(DrawnLines(layout), (std::vector<std::string>{"a", "b"}));
}

TEST(TextLayout, LineHeightFollowsTheLargestSizeOnTheLine) {
  // Each line mixes 10 and 20 px, so each is as tall as a 20 px line: height 24, ascender 16.
  const std::vector<TextRun> runs{{"a", {10, {}, false}}, {"B\nc", {20, {}, false}}, {"d", {10, {}, false}}};
  const TextLayout layout = Layout(runs, {{100, 100}});
  ASSERT_EQ(layout.quads.size(), 4u);
  EXPECT_EQ(layout.quads[0].max.y, 100 - 16 + 7);   // 'a' sits on the shared baseline
  EXPECT_EQ(layout.quads[1].max.y, 100 - 16 + 14);  // 'B' is twice as tall
  EXPECT_EQ(layout.quads[3].min.x, 10);             // 'd' follows the 20 px 'c'
  EXPECT_EQ(layout.size, glm::vec2(15, 24 + 24));
}

TEST(TextLayout, AlignmentIgnoresTrailingSpaces) {
  const TextLayout layout = Layout(Plain("ab   "), {{100, 20}, HorizontalAlign::kRight});
  ASSERT_EQ(layout.quads.size(), 2u);
  EXPECT_EQ(layout.quads[1].max.x, 100);
}

TEST(TextLayout, QuadsCarryRunColourAndGlyphUvs) {
  const TextColor purple{0x7B, 0x68, 0xEE, 0xFF};
  const std::vector<TextRun> runs{{"a", {kSize, {}, false}}, {"变", {kSize, purple, true}}};
  const TextLayout layout = Layout(runs, {{100, 20}});
  ASSERT_EQ(layout.quads.size(), 2u);
  EXPECT_EQ(layout.quads[0].color, TextColor{});
  EXPECT_EQ(layout.quads[1].color, purple);
  EXPECT_EQ(layout.quads[1].uv_top_left, glm::vec2(U'变', 0));
  EXPECT_EQ(layout.quads[1].uv_bottom_right, glm::vec2(U'变', 1));
  EXPECT_EQ(layout.quads[1].max.x - layout.quads[1].min.x, 11);  // the fake's bold is 1 px wider
}

TEST(TextLayout, KerningMovesThePen) {
  const TextLayout layout = Layout(Plain("AVA"), {{100, 20}});
  ASSERT_EQ(layout.quads.size(), 3u);
  EXPECT_EQ(layout.quads[1].min.x, 4);
  EXPECT_EQ(layout.quads[2].min.x, 9);
  EXPECT_EQ(layout.size.x, 14);
}

TEST(TextLayout, SizesAreClampedToTheSupportedRange) {
  const TextLayout huge = Layout(Plain("a", 100000), {{1000, 1000}});
  ASSERT_EQ(huge.quads.size(), 1u);
  EXPECT_EQ(huge.quads[0].max.x - huge.quads[0].min.x, kMaxTextPixelSize / 2);
  EXPECT_EQ(Layout(Plain("a", -5), {{1000, 1000}}).size.y, 1.2f * kMinTextPixelSize);
}

// Records the sizes bitmaps are asked for, apart from what layout only measures.
class RecordingGlyphSource : public testing::FakeGlyphSource {
 public:
  GlyphInfo Glyph(char32_t codepoint, int pixel_size, bool bold) override {
    if (!IsTextSpace(codepoint)) bitmap_sizes[codepoint] = pixel_size;
    return FakeGlyphSource::Glyph(codepoint, pixel_size, bold);
  }
  std::map<char32_t, int> bitmap_sizes;
};

// On a canvas drawn at a scale the glyphs come from bitmaps of the size they cover on screen
// (whole pixels, clamped like any size), start on the screen's pixel grid, and the layout in
// design units stays as it is at scale 1.
TEST(TextLayout, ScaledTextRasterisesAtTheScreenSizeWithTheLayoutUnchanged) {
  struct Case {
    float scale;
    int raster_24, raster_30;  // pixel sizes of the 24 px and the 30 px runs
  };
  const std::vector<TextRun> runs = ParseRichText("你有 <size=30>AV</size>\n变身", {24, {}, false});
  const TextLayoutSettings unit{{200, 80}, HorizontalAlign::kCenter, VerticalAlign::kMiddle};
  const TextLayout design = Layout(runs, unit);
  ASSERT_EQ(design.quads.size(), 6u);
  for (const Case c : {Case{1.5f, 36, 45}, Case{0.75f, 18, 23}, Case{1.0667f, 26, 32}, Case{20.0f, 256, 256}}) {
    SCOPED_TRACE(c.scale);
    TextLayoutSettings scaled = unit;
    scaled.raster_scale = c.scale;
    RecordingGlyphSource glyphs;
    const TextLayout layout = LayoutText(runs, scaled, glyphs);
    EXPECT_EQ(glyphs.bitmap_sizes, (std::map<char32_t, int>{{U'你', c.raster_24}, {U'有', c.raster_24}, {U'A', c.raster_30},
                                                            {U'V', c.raster_30}, {U'变', c.raster_24}, {U'身', c.raster_24}}));
    EXPECT_EQ(layout.size, design.size);
    EXPECT_EQ(layout.line_count, design.line_count);
    EXPECT_EQ(DrawnLines(layout), DrawnLines(design));
    ASSERT_EQ(layout.quads.size(), design.quads.size());
    for (std::size_t i = 0; i < layout.quads.size(); ++i) {
      const GlyphQuad &q = layout.quads[i], &d = design.quads[i];
      const int size = i == 2 || i == 3 ? 30 : 24;
      const int raster = RasterPixelSize(size, c.scale);
      const bool cjk = IsCjkBreakable(static_cast<char32_t>(q.uv_top_left.x));
      const float texels = static_cast<float>(cjk ? raster : raster / 2);  // the fake's bitmap fills its advance
      if (raster == kMaxTextPixelSize) {
        // Clamped: the largest bitmap is stretched to the glyph's size.
        EXPECT_NEAR(q.max.x - q.min.x, d.max.x - d.min.x, 1e-3);
        continue;
      }
      // One texel on one screen pixel; each glyph starts on the screen's pixel grid, within
      // half a pixel of where it starts at scale 1.
      EXPECT_NEAR((q.max.x - q.min.x) * c.scale, texels, 1e-3);
      EXPECT_NEAR(q.min.x * c.scale, std::round(q.min.x * c.scale), 1e-3);
      EXPECT_NEAR(q.max.y * c.scale, std::round(q.max.y * c.scale), 1e-3);
      EXPECT_LE(std::abs(q.min.x - d.min.x) * c.scale, 0.5f + 1e-3f);
    }
  }
}

TEST(TextLayout, EmptyTextHasNoSize) {
  const TextLayout layout = Layout({}, {{100, 20}});
  EXPECT_TRUE(layout.quads.empty());
  EXPECT_EQ(layout.size, glm::vec2(0));
  EXPECT_EQ(layout.line_count, 0);
}

}  // namespace
}  // namespace burrow
