// Lays rich-text runs out in a rect: line breaking, alignment and glyph quads ready to draw.
// Coordinates are screen-space pixels, y up, relative to the rect's lower-left corner.
// Latin text wraps at spaces, CJK text between any two characters except before closing and
// after opening punctuation; a word wider than the rect is broken between letters.
#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/rich_text.h"
#include "platform/ui/text_glyph_source.h"

namespace burrow {

// Sizes outside this range are clamped: a content typo must not ask for a page-sized glyph.
inline constexpr int kMinTextPixelSize = 1;
inline constexpr int kMaxTextPixelSize = 256;

enum class HorizontalAlign { kLeft, kCenter, kRight };
enum class VerticalAlign { kTop, kMiddle, kBottom };

struct TextLayoutSettings {
  glm::vec2 rect_size{0};
  HorizontalAlign horizontal = HorizontalAlign::kLeft;
  VerticalAlign vertical = VerticalAlign::kTop;
  bool wrap = true;          // false: only explicit newlines break lines
  float line_spacing = 1.0f; // multiplies each line's height
  // Screen pixels per layout unit (a scaled canvas's factor). Layout stays in layout units,
  // measured at the texts' own sizes, but glyph bitmaps are rasterised at the size they cover
  // on screen, so magnified text stays sharp and nothing moves with the scale.
  float raster_scale = 1.0f;
};

// The pixel size a glyph of `size` is rasterised at under `raster_scale`: whole pixels, so
// sizes that nearly agree share their bitmaps.
int RasterPixelSize(int size, float raster_scale);

struct GlyphQuad {
  glm::vec2 min{0};  // bottom-left corner
  glm::vec2 max{0};  // top-right corner
  glm::vec2 uv_top_left{0};
  glm::vec2 uv_bottom_right{0};
  int page = 0;
  TextColor color;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  glm::vec2 size{0};  // widest line × total line height: the text's preferred size
  int line_count = 0;
};

// Text that overflows the rect is still laid out (below it, or past its sides when
// unwrapped); clipping is the renderer's choice. Glyphs start on whole pixels of the raster
// grid (the layout unit times `raster_scale`) so they stay sharp.
TextLayout LayoutText(std::span<const TextRun> runs, const TextLayoutSettings& settings, GlyphSource& glyphs);

}  // namespace burrow
