// What text layout needs from a font: line metrics, glyph boxes with their atlas texture
// coordinates, and kerning. The glyph cache supplies it from FreeType; tests supply fixed
// metrics so positions can be checked exactly.
#pragma once

#include <glm/vec2.hpp>

namespace burrow {

struct LineMetrics {
  float ascender = 0;     // pixels above the baseline
  float descender = 0;    // pixels below it, negative
  float line_height = 0;  // baseline to baseline, gap included
};

struct GlyphInfo {
  float advance = 0;  // pen advance, pixels
  int bearing_x = 0;  // from the pen to the bitmap's left edge
  int bearing_y = 0;  // from the baseline up to the bitmap's top row
  int width = 0;
  int height = 0;
  int page = -1;      // atlas page; -1 when there is nothing to draw (a space, or no room)
  glm::vec2 uv_top_left{0};      // texture coordinates of the bitmap's top-left corner;
  glm::vec2 uv_bottom_right{0};  // v grows downward, with the bitmap's rows
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  virtual GlyphInfo Glyph(char32_t codepoint, int pixel_size, bool bold) = 0;
  // The pen advance alone, placing no bitmap: what layout measures with when the glyphs it
  // draws are rasterised at another size.
  virtual float Advance(char32_t codepoint, int pixel_size, bool bold) { return Glyph(codepoint, pixel_size, bold).advance; }
  virtual LineMetrics Metrics(int pixel_size) = 0;
  virtual float Kerning(char32_t left, char32_t right, int pixel_size, bool bold) = 0;
};

}  // namespace burrow
