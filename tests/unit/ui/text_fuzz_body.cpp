// Fuzz body for the text pipeline: rich-text parsing, UTF-8 decoding and layout of any
// bytes. Built into the unit tests (which feed it tricky inputs) and, by the fuzz build,
// into a libFuzzer target.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fake_glyph_source.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/text_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  if (size == 0) return 0;
  // The first byte picks the settings so one corpus covers every alignment and wrapping.
  const std::uint8_t knobs = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::u32string decoded = DecodeUtf8(text);
  if (decoded.size() > text.size()) std::abort();
  for (char32_t c : decoded) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) std::abort();
  }

  const bool rich = (knobs & 1) != 0;
  const auto runs = ParseRichText(text, {24, {}, false}, rich);
  std::size_t run_bytes = 0;
  for (const TextRun& run : runs) run_bytes += run.text.size();
  if (run_bytes > text.size() || (!rich && run_bytes != text.size())) std::abort();

  TextLayoutSettings settings;
  const int width_step = (knobs >> 1) & 7;  // 7: unwrapped
  settings.rect_size = {static_cast<float>(width_step) * 40.0f, 100.0f};
  settings.horizontal = static_cast<HorizontalAlign>(((knobs >> 4) & 3) % 3);
  settings.vertical = static_cast<VerticalAlign>(((knobs >> 6) & 3) % 3);
  settings.wrap = width_step != 7;
  burrow::testing::FakeGlyphSource glyphs;
  const TextLayout layout = LayoutText(runs, settings, glyphs);
  for (const GlyphQuad& quad : layout.quads) {
    if (!std::isfinite(quad.min.x) || !std::isfinite(quad.min.y) || quad.max.x < quad.min.x || quad.max.y < quad.min.y) {
      std::abort();
    }
  }
  return 0;
}
