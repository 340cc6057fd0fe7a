/*
 * Serves glyphs, advances and line metrics from the font faces, computing each on first request
 * and answering from maps afterwards, while kerning goes straight to the face. Glyph also places
 * the bitmap in the atlas; Advance only measures, and looks among the drawn glyphs first.
 */
#include "platform/ui/font_glyph_cache.h"

#include "platform/engine/log.h"

namespace burrow {
namespace {

// The code point fills the upper 32 bits, the size bits 1 to 31 and bold bit 0; the mask keeps the
// shifted size out of the code point. U+0041 at 24 px in bold gives 0x41 above and 24 * 2 + 1 =
// 0x31 below.
std::uint64_t GlyphKey(char32_t codepoint, int pixel_size, bool bold) {
  return (static_cast<std::uint64_t>(codepoint) << 32) | (static_cast<std::uint64_t>(pixel_size & 0x7FFFFFFF) << 1) |
         (bold ? 1u : 0u);
}

}  // namespace

std::unique_ptr<GlyphCache> GlyphCache::Open(const FontSelection& font, GlyphAtlas::Options atlas) {
  auto regular = FontFace::Load(font.regular);
  if (!regular) return nullptr;
  std::unique_ptr<FontFace> bold;
  if (font.bold) bold = FontFace::Load(*font.bold);  // on failure bold is synthesised instead
  return std::unique_ptr<GlyphCache>(new GlyphCache(std::move(regular), std::move(bold), atlas));
}

GlyphCache::GlyphCache(std::unique_ptr<FontFace> regular, std::unique_ptr<FontFace> bold, GlyphAtlas::Options atlas)
    : regular_(std::move(regular)), bold_(std::move(bold)), atlas_(atlas) {}

GlyphInfo GlyphCache::Glyph(char32_t codepoint, int pixel_size, bool bold) {
  const std::uint64_t key = GlyphKey(codepoint, pixel_size, bold);
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;

  GlyphInfo info;
  // Synthetic bold is requested only when there is no bold face; otherwise a real bold face would
  // be thickened again.
  auto raster = FaceFor(bold).Rasterize(codepoint, pixel_size, bold && !bold_);
  if (!raster) {
    log::Error("FreeType could not draw U+{:04X} at {} px", static_cast<std::uint32_t>(codepoint), pixel_size);
    info.advance = static_cast<float>(pixel_size) * 0.5f;  // as Advance gives it
  } else {
    info.advance = raster->advance;
    info.bearing_x = raster->bearing_x;
    info.bearing_y = raster->bearing_y;
    info.width = raster->width;
    info.height = raster->height;
    // A glyph without pixels keeps its advance but takes no atlas room.
    if (raster->width > 0 && raster->height > 0) {
      if (auto placement = atlas_.Add(raster->width, raster->height, raster->pixels)) {
        const float page_size = static_cast<float>(atlas_.PageSize());
        const AtlasRect& rect = placement->rect;
        info.page = placement->page;
        // Pixels become fractions of the page: on a 1024 page, a rect at x 256 with width 32 runs
        // from 0.25 to 0.28125.
        info.uv_top_left = glm::vec2(rect.x, rect.y) / page_size;
        info.uv_bottom_right = glm::vec2(rect.x + rect.width, rect.y + rect.height) / page_size;
      } else {
        // Cached without a bitmap all the same, so a full atlas costs no work per frame.
        full_ = true;
      }
    }
  }
  // A failed draw is stored too, so its error line appears once per key until Clear.
  glyphs_.emplace(key, info);
  return info;
}

LineMetrics GlyphCache::Metrics(int pixel_size) {
  if (auto found = metrics_.find(pixel_size); found != metrics_.end()) return found->second;
  // Lines are measured with the regular face alone so bold runs do not change line height.
  const LineMetrics metrics = regular_->Metrics(pixel_size);
  metrics_.emplace(pixel_size, metrics);
  return metrics;
}

float GlyphCache::Advance(char32_t codepoint, int pixel_size, bool bold) {
  const std::uint64_t key = GlyphKey(codepoint, pixel_size, bold);
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second.advance;
  if (auto found = advances_.find(key); found != advances_.end()) return found->second;
  // A glyph FreeType cannot load takes half its size, as Glyph gives it.
  const float advance = FaceFor(bold).Advance(codepoint, pixel_size, bold && !bold_).value_or(pixel_size * 0.5f);
  advances_.emplace(key, advance);
  return advance;
}

// The glyph map and the atlas must be emptied together, or cached coordinates would point into
// pages that are being refilled.
void GlyphCache::Clear() {
  glyphs_.clear();
  atlas_.Clear();
  full_ = false;
  ++generation_;
}

// With synthetic bold this is the regular face's kerning.
float GlyphCache::Kerning(char32_t left, char32_t right, int pixel_size, bool bold) {
  return FaceFor(bold).Kerning(left, right, pixel_size);
}

}  // namespace burrow
