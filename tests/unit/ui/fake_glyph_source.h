// Fixed metrics for layout checks: Latin glyphs are half a pixel size wide, CJK glyphs a
// whole one; each bitmap fills its advance, reaches 7/10 of the size above the baseline and
// 2/10 below. A glyph's code point is stored in its u coordinate so tests can read quads back
// as text. "AV" kerns by -1 pixel.
#pragma once

#include "platform/ui/text_glyph_source.h"
#include "platform/ui/text_line_break.h"

namespace burrow::testing {

class FakeGlyphSource : public GlyphSource {
 public:
  GlyphInfo Glyph(char32_t codepoint, int pixel_size, bool bold) override {
    GlyphInfo glyph;
    glyph.advance = static_cast<float>(IsCjkBreakable(codepoint) ? pixel_size : pixel_size / 2) + (bold ? 1.0f : 0.0f);
    if (IsTextSpace(codepoint)) return glyph;
    glyph.width = static_cast<int>(glyph.advance);
    glyph.bearing_y = pixel_size * 7 / 10;
    glyph.height = glyph.bearing_y + pixel_size * 2 / 10;
    glyph.page = 0;
    glyph.uv_top_left = {static_cast<float>(codepoint), 0.0f};
    glyph.uv_bottom_right = {static_cast<float>(codepoint), 1.0f};
    return glyph;
  }
  LineMetrics Metrics(int pixel_size) override {
    const float size = static_cast<float>(pixel_size);
    return {size * 0.8f, -size * 0.2f, size * 1.2f};
  }
  float Kerning(char32_t left, char32_t right, int, bool) override {
    return left == U'A' && right == U'V' ? -1.0f : 0.0f;
  }
};

}  // namespace burrow::testing
