// The UI's font: FreeType faces plus the atlas their glyphs are rasterised into, each glyph
// once per (code point, pixel size, bold). Bold runs use the bold face when the system has
// one and synthetic bold of the regular face otherwise. Glyphs stay until Clear drops them
// all, which the owner does when the sizes in use have moved on or the atlas is full; a
// new generation then tells laid-out texts that their texture coordinates are stale.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/ui/font_face.h"
#include "platform/ui/font_locator.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/text_glyph_source.h"

namespace burrow {

class GlyphCache final : public GlyphSource {
 public:
  // Nothing, with an error line, when the regular face cannot be opened.
  static std::unique_ptr<GlyphCache> Open(const FontSelection& font, GlyphAtlas::Options atlas = {});

  GlyphInfo Glyph(char32_t codepoint, int pixel_size, bool bold) override;
  LineMetrics Metrics(int pixel_size) override;
  float Kerning(char32_t left, char32_t right, int pixel_size, bool bold) override;
  float Advance(char32_t codepoint, int pixel_size, bool bold) override;

  // Drops every glyph and atlas page; advances and metrics, which hold no texels, stay.
  void Clear();
  // Changes whenever placed glyphs are dropped.
  std::uint64_t generation() const { return generation_; }
  // Whether a glyph found no room in the atlas since the last Clear.
  bool full() const { return full_; }

  // The renderer uploads the pages and takes their dirty rects.
  GlyphAtlas& Atlas() { return atlas_; }
  const GlyphAtlas& Atlas() const { return atlas_; }
  std::size_t CachedGlyphCount() const { return glyphs_.size(); }

 private:
  GlyphCache(std::unique_ptr<FontFace> regular, std::unique_ptr<FontFace> bold, GlyphAtlas::Options atlas);
  FontFace& FaceFor(bool bold) { return bold && bold_ ? *bold_ : *regular_; }

  std::unique_ptr<FontFace> regular_;
  std::unique_ptr<FontFace> bold_;  // may be empty: synthetic bold then
  GlyphAtlas atlas_;
  std::unordered_map<std::uint64_t, GlyphInfo> glyphs_;
  std::unordered_map<std::uint64_t, float> advances_;
  std::unordered_map<int, LineMetrics> metrics_;
  std::uint64_t generation_ = 0;
  bool full_ = false;
};

}  // namespace burrow
