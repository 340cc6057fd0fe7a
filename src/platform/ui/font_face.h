// One FreeType face: metrics and glyph bitmaps at a pixel size. Synthetic bold thickens the
// outline, for fonts (like the default CJK font) that ship without a bold face.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/font_locator.h"
#include "platform/ui/text_glyph_source.h"

namespace burrow {

struct RasterGlyph {
  int width = 0;
  int height = 0;
  int bearing_x = 0;    // from the pen to the bitmap's left edge
  int bearing_y = 0;    // from the baseline up to the bitmap's top row
  float advance = 0;    // pen advance, pixels
  std::vector<std::uint8_t> pixels;  // coverage, row-major from the top row
};

class FontFace {
 public:
  // Nothing, with an error line, when FreeType cannot open the face.
  static std::unique_ptr<FontFace> Load(const FontLocation& location);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool HasGlyph(char32_t codepoint) const;
  LineMetrics Metrics(int pixel_size);
  // A code point the face lacks is drawn as U+FFFD, or as the face's missing-glyph box.
  // Nothing when FreeType fails on the glyph.
  std::optional<RasterGlyph> Rasterize(char32_t codepoint, int pixel_size, bool synthetic_bold);
  // The advance Rasterize would give, without drawing the glyph.
  std::optional<float> Advance(char32_t codepoint, int pixel_size, bool synthetic_bold);
  // Pen adjustment between two glyphs, pixels (0 when the face has no kerning).
  float Kerning(char32_t left, char32_t right, int pixel_size);

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl);
  bool SetPixelSize(int pixel_size);
  bool LoadGlyph(char32_t codepoint, int pixel_size);
  long SyntheticBoldStrength() const;  // 26.6 fixed-point pixels
  unsigned GlyphIndex(char32_t codepoint) const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace burrow
