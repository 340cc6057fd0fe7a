#include "platform/ui/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>

#include "platform/engine/log.h"
#include "platform/ui/text_utf8.h"

namespace burrow {
namespace {

float FromFixed26(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

// Copies a rendered bitmap into tight rows from the top, whatever its flow or bit depth.
bool CopyCoverage(const FT_Bitmap& bitmap, RasterGlyph& out) {
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return false;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  const int stride = std::abs(bitmap.pitch);
  for (int row = 0; row < out.height; ++row) {
    // A negative pitch means rows are stored bottom-up.
    const int source_row = bitmap.pitch >= 0 ? row : out.height - 1 - row;
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(source_row) * stride;
    std::uint8_t* target = &out.pixels[static_cast<std::size_t>(row) * out.width];
    for (int x = 0; x < out.width; ++x) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        target[x] = source[x];
      } else {
        target[x] = (source[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
      }
    }
  }
  return true;
}

}  // namespace

struct FontFace::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int pixel_size = 0;  // the size FreeType is set to now

  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const FontLocation& location) {
  auto impl = std::make_unique<Impl>();
  if (FT_Error error = FT_Init_FreeType(&impl->library)) {
    log::Error("FreeType could not start (error {})", error);
    return nullptr;
  }
  if (FT_Error error = FT_New_Face(impl->library, location.path.c_str(), location.face_index, &impl->face)) {
    log::Error("FreeType cannot open the font {} (face {}, error {})", location.path, location.face_index, error);
    return nullptr;
  }
  if (FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE) != 0) {
    log::Error("the font {} has no Unicode character map", location.path);
    return nullptr;
  }
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl)));
}

bool FontFace::SetPixelSize(int pixel_size) {
  if (pixel_size == impl_->pixel_size) return true;
  if (FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixel_size)) != 0) return false;
  impl_->pixel_size = pixel_size;
  return true;
}

unsigned FontFace::GlyphIndex(char32_t codepoint) const {
  FT_UInt index = FT_Get_Char_Index(impl_->face, codepoint);
  if (index == 0) index = FT_Get_Char_Index(impl_->face, kReplacementChar);
  return index;  // 0 is the face's own missing-glyph box
}

bool FontFace::HasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(impl_->face, codepoint) != 0; }

LineMetrics FontFace::Metrics(int pixel_size) {
  if (!SetPixelSize(pixel_size)) {
    // A bitmap-only face without this size: an estimate keeps layout going.
    const float size = static_cast<float>(pixel_size);
    return {size * 0.8f, -size * 0.2f, size * 1.2f};
  }
  const FT_Size_Metrics& metrics = impl_->face->size->metrics;
  LineMetrics line{FromFixed26(metrics.ascender), FromFixed26(metrics.descender), FromFixed26(metrics.height)};
  // FreeType rounds the ascender up and the descender down but the height to nearest, so
  // the height can fall short of the two by a pixel: lines would then touch.
  line.line_height = std::max(line.line_height, line.ascender - line.descender);
  return line;
}

bool FontFace::LoadGlyph(char32_t codepoint, int pixel_size) {
  if (!SetPixelSize(pixel_size)) return false;
  const FT_UInt index = GlyphIndex(codepoint);
  // Light hinting keeps the shapes and advances of CJK glyphs close to their design; prefer
  // outlines so bold can be synthesised, falling back to a face's embedded bitmaps.
  constexpr FT_Int32 kFlags = FT_LOAD_TARGET_LIGHT;
  return FT_Load_Glyph(impl_->face, index, kFlags | FT_LOAD_NO_BITMAP) == 0 || FT_Load_Glyph(impl_->face, index, kFlags) == 0;
}

long FontFace::SyntheticBoldStrength() const {
  // The strength FreeType's own synthetic bold uses: 1/24 em, widening the pen advance too.
  return FT_MulFix(impl_->face->units_per_EM, impl_->face->size->metrics.y_scale) / 24;
}

std::optional<float> FontFace::Advance(char32_t codepoint, int pixel_size, bool synthetic_bold) {
  if (!LoadGlyph(codepoint, pixel_size)) return std::nullopt;
  FT_GlyphSlot slot = impl_->face->glyph;
  float advance = FromFixed26(slot->advance.x);
  if (synthetic_bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) advance += FromFixed26(SyntheticBoldStrength());
  return advance;
}

std::optional<RasterGlyph> FontFace::Rasterize(char32_t codepoint, int pixel_size, bool synthetic_bold) {
  if (!LoadGlyph(codepoint, pixel_size)) return std::nullopt;
  FT_GlyphSlot slot = impl_->face->glyph;
  RasterGlyph glyph;
  glyph.advance = FromFixed26(slot->advance.x);
  if (synthetic_bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    const FT_Pos strength = SyntheticBoldStrength();
    FT_Outline_Embolden(&slot->outline, strength);
    glyph.advance += FromFixed26(strength);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
  if (!CopyCoverage(slot->bitmap, glyph)) {
    glyph = RasterGlyph{0, 0, 0, 0, glyph.advance, {}};  // a colour glyph: keep its space only
    return glyph;
  }
  glyph.bearing_x = slot->bitmap_left;
  glyph.bearing_y = slot->bitmap_top;
  return glyph;
}

float FontFace::Kerning(char32_t left, char32_t right, int pixel_size) {
  if (!FT_HAS_KERNING(impl_->face) || !SetPixelSize(pixel_size)) return 0;
  FT_Vector delta{0, 0};
  if (FT_Get_Kerning(impl_->face, GlyphIndex(left), GlyphIndex(right), FT_KERNING_DEFAULT, &delta) != 0) return 0;
  return FromFixed26(delta.x);
}

}  // namespace burrow
