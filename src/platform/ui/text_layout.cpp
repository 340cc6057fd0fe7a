#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/text_line_break.h"
#include "platform/ui/text_utf8.h"

namespace burrow {
namespace {

// Float sums of advances must not push a line that fits exactly onto the next one.
constexpr float kFitTolerance = 0.01f;
constexpr float kTabSpaces = 4;

struct Item {
  char32_t codepoint = 0;  // '\n' ends a line and has no glyph
  int size = 0;
  bool bold = false;
  TextColor color;
  GlyphInfo glyph;
  float kerning = 0;  // pen adjustment when it follows the previous item on a line
};

struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;  // items [begin, end), trailing spaces included
  float width = 0;      // trailing spaces excluded, so alignment ignores them
  LineMetrics metrics;
};

bool IsSkippedControl(char32_t c) {
  return (c < 0x20 && c != U'\n' && c != U'\t') || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// At scale 1 the measured glyphs are the drawn ones; otherwise only their advances are taken
// here and the bitmaps come at the raster size when the quads are made.
std::vector<Item> CollectItems(std::span<const TextRun> runs, bool measure_only, GlyphSource& glyphs) {
  std::vector<Item> items;
  auto measure = [&](char32_t c, int size, bool bold) {
    if (!measure_only) return glyphs.Glyph(c, size, bold);
    GlyphInfo advance_only;
    advance_only.advance = glyphs.Advance(c, size, bold);
    return advance_only;
  };
  for (const TextRun& run : runs) {
    const int size = std::clamp(run.style.size, kMinTextPixelSize, kMaxTextPixelSize);
    for (char32_t c : DecodeUtf8(run.text)) {
      if (IsSkippedControl(c)) continue;  // '\r' of CRLF texts among them
      Item item{c, size, run.style.bold, run.style.color, {}, 0};
      if (c == U'\t') {
        item.glyph = measure(U' ', size, item.bold);
        item.glyph.advance *= kTabSpaces;
      } else if (c != U'\n') {
        item.glyph = measure(c, size, item.bold);
      }
      if (!items.empty()) {
        const Item& previous = items.back();
        const bool pairable = previous.size == size && previous.bold == item.bold && c != U'\n' &&
                              previous.codepoint != U'\n' && !IsTextSpace(c) && !IsTextSpace(previous.codepoint);
        if (pairable) item.kerning = glyphs.Kerning(previous.codepoint, c, size, item.bold);
      }
      items.push_back(item);
    }
  }
  return items;
}

float Advance(const std::vector<Item>& items, std::size_t index, std::size_t line_begin) {
  return items[index].glyph.advance + (index > line_begin ? items[index].kerning : 0);
}

Line MakeLine(const std::vector<Item>& items, std::size_t begin, std::size_t end, GlyphSource& glyphs) {
  Line line{begin, end, 0, {}};
  std::size_t visible_end = end;
  while (visible_end > begin && IsTextSpace(items[visible_end - 1].codepoint)) --visible_end;
  for (std::size_t i = begin; i < visible_end; ++i) line.width += Advance(items, i, begin);

  // An empty line is as tall as the style it stands in (its newline's, or the text's last).
  if (begin == end) {
    line.metrics = glyphs.Metrics(items[std::min(begin, items.size() - 1)].size);
    return line;
  }
  line.metrics = glyphs.Metrics(items[begin].size);
  int measured_size = items[begin].size;
  for (std::size_t i = begin + 1; i < end; ++i) {
    if (items[i].size == measured_size) continue;
    measured_size = items[i].size;
    const LineMetrics metrics = glyphs.Metrics(measured_size);
    line.metrics.ascender = std::max(line.metrics.ascender, metrics.ascender);
    line.metrics.descender = std::min(line.metrics.descender, metrics.descender);
    line.metrics.line_height = std::max(line.metrics.line_height, metrics.line_height);
  }
  return line;
}

// Greedy breaking: fill a line until the next character would overflow, then break at the
// last opportunity on the line, or before that character when the line has none.
std::vector<Line> BreakLines(const std::vector<Item>& items, const TextLayoutSettings& settings, GlyphSource& glyphs) {
  std::vector<Line> lines;
  const std::size_t count = items.size();
  std::size_t begin = 0;
  while (true) {
    float pen = 0;
    std::size_t last_break = begin;
    std::size_t next = begin;
    bool overflowed = false;
    for (; next < count && items[next].codepoint != U'\n'; ++next) {
      if (next > begin && CanBreakBetween(items[next - 1].codepoint, items[next].codepoint)) last_break = next;
      const float advance = Advance(items, next, begin);
      // Spaces never overflow: they hang past the edge and are not drawn.
      if (settings.wrap && next > begin && !IsTextSpace(items[next].codepoint) &&
          pen + advance > settings.rect_size.x + kFitTolerance) {
        overflowed = true;
        break;
      }
      pen += advance;
    }
    if (overflowed) {
      // Break opportunities never come before a space, so the next line starts with text.
      const std::size_t end = last_break > begin ? last_break : next;
      lines.push_back(MakeLine(items, begin, end, glyphs));
      begin = end;
      continue;
    }
    lines.push_back(MakeLine(items, begin, next, glyphs));
    if (next >= count) break;
    begin = next + 1;  // past the newline
  }
  return lines;
}

// How much of the free space goes before the text.
float FreeSpaceBefore(HorizontalAlign align) {
  switch (align) {
    case HorizontalAlign::kLeft: return 0.0f;
    case HorizontalAlign::kCenter: return 0.5f;
    case HorizontalAlign::kRight: return 1.0f;
  }
  return 0.0f;
}
float FreeSpaceBefore(VerticalAlign align) {  // counted from the top
  switch (align) {
    case VerticalAlign::kTop: return 0.0f;
    case VerticalAlign::kMiddle: return 0.5f;
    case VerticalAlign::kBottom: return 1.0f;
  }
  return 0.0f;
}

// Raster pixels per layout unit; 1 for a scale of (nearly) one or a nonsensical one.
float RasterGrid(float raster_scale) {
  return raster_scale > 0 && std::abs(raster_scale - 1.0f) > 1e-4f ? raster_scale : 1.0f;
}

}  // namespace

int RasterPixelSize(int size, float raster_scale) {
  const float scaled = static_cast<float>(size) * RasterGrid(raster_scale);
  return static_cast<int>(std::lround(std::clamp(scaled, float(kMinTextPixelSize), float(kMaxTextPixelSize))));
}

TextLayout LayoutText(std::span<const TextRun> runs, const TextLayoutSettings& settings, GlyphSource& glyphs) {
  TextLayout layout;
  const float grid = RasterGrid(settings.raster_scale);
  const bool unit_scale = grid == 1.0f;
  const std::vector<Item> items = CollectItems(runs, !unit_scale, glyphs);
  if (items.empty()) return layout;
  const std::vector<Line> lines = BreakLines(items, settings, glyphs);

  float total_height = 0;
  for (const Line& line : lines) {
    total_height += line.metrics.line_height * settings.line_spacing;
    layout.size.x = std::max(layout.size.x, line.width);
  }
  layout.size.y = total_height;
  layout.line_count = static_cast<int>(lines.size());

  // y up: the block's top edge, from which lines go down.
  const float free_height = settings.rect_size.y - total_height;
  float line_top = settings.rect_size.y - std::round(free_height * FreeSpaceBefore(settings.vertical));

  for (const Line& line : lines) {
    const float baseline = std::round(line_top - line.metrics.ascender);
    const float raster_baseline = std::round(baseline * grid) / grid;
    float pen = std::round((settings.rect_size.x - line.width) * FreeSpaceBefore(settings.horizontal));
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const Item& item = items[i];
      pen += i > line.begin ? item.kerning : 0;
      GlyphInfo raster;
      float texel = 1.0f;  // layout units per bitmap texel
      if (!unit_scale && !IsTextSpace(item.codepoint) && item.codepoint != U'\n') {
        const int raster_size = RasterPixelSize(item.size, grid);
        raster = glyphs.Glyph(item.codepoint, raster_size, item.bold);
        // Texel on screen pixel, unless the size was clamped: then the bitmap is stretched
        // to the size it stands for.
        const float exact = static_cast<float>(item.size) * grid;
        texel = std::abs(exact - static_cast<float>(raster_size)) <= 0.5f ? 1.0f / grid
                                                                           : static_cast<float>(item.size) / static_cast<float>(raster_size);
      }
      const GlyphInfo& glyph = unit_scale ? item.glyph : raster;
      if (glyph.page >= 0 && glyph.width > 0 && glyph.height > 0) {
        GlyphQuad quad;
        const float left = std::round(pen * grid) / grid + static_cast<float>(glyph.bearing_x) * texel;
        const float top = raster_baseline + static_cast<float>(glyph.bearing_y) * texel;
        quad.min = {left, top - static_cast<float>(glyph.height) * texel};
        quad.max = {left + static_cast<float>(glyph.width) * texel, top};
        quad.uv_top_left = glyph.uv_top_left;
        quad.uv_bottom_right = glyph.uv_bottom_right;
        quad.page = glyph.page;
        quad.color = item.color;
        layout.quads.push_back(quad);
      }
      pen += item.glyph.advance;
    }
    line_top -= line.metrics.line_height * settings.line_spacing;
  }
  return layout;
}

}  // namespace burrow
