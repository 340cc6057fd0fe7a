/*
 * Finds room for bitmaps page by page and copies them in. Add checks the input and walks the pages
 * from the oldest; Pack reserves a slot in a page's skyline, then Blit writes the bytes and widens
 * the dirty rect. Pack changes the skyline as it answers, so a slot it returns is spent whether or
 * not bytes follow.
 */
#include "platform/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace burrow {
namespace {

// The smallest rect over both, including texels neither covers: (1, 1, 10 × 12) with (20, 1, 5 ×
// 5) gives (1, 1, 24 × 12).
AtlasRect Union(const AtlasRect& a, const AtlasRect& b) {
  const int x0 = std::min(a.x, b.x);
  const int y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width);
  const int y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

GlyphAtlas::GlyphAtlas() : GlyphAtlas(Options{}) {}

GlyphAtlas::GlyphAtlas(Options options) : options_(options) {
  options_.page_size = std::max(options_.page_size, 1);
  options_.max_pages = std::max(options_.max_pages, 1);
  // Padding takes at most a quarter of the page, so the usable span stays positive; page_size is
  // raised first because this bound derives from it.
  options_.padding = std::clamp(options_.padding, 0, options_.page_size / 4);
}

std::optional<AtlasPlacement> GlyphAtlas::Add(int width, int height, std::span<const std::uint8_t> pixels) {
  if (width <= 0 || height <= 0) return std::nullopt;
  // Padding is reserved on the right and bottom only; the left and top gap comes from a
  // neighbour's reservation or the skyline's starting inset.
  const int padded_width = width + options_.padding;
  const int padded_height = height + options_.padding;
  const int usable = options_.page_size - options_.padding;
  // A bitmap that passes fits an empty page: at size 512 with padding 1 the widest is 510,
  // reserving columns 1 to 511.
  if (padded_width > usable || padded_height > usable) return std::nullopt;
  // The exact length keeps Blit's row copies inside the span.
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return std::nullopt;

  // Older pages keep gaps that small glyphs can still fill, so try them all before growing.
  for (int index = 0; index <= PageCount(); ++index) {
    if (index == PageCount()) {
      if (PageCount() >= options_.max_pages) return std::nullopt;
      AddPage();
    }
    // Taken after AddPage, whose push_back may move the pages.
    PackedPage& page = pages_[index];
    if (auto slot = Pack(page, padded_width, padded_height)) {
      const AtlasRect rect{slot->x, slot->y, width, height};
      Blit(page, rect, pixels);
      return AtlasPlacement{index, rect};
    }
  }
  return std::nullopt;
}

bool GlyphAtlas::AnyDirty() const {
  return std::any_of(pages_.begin(), pages_.end(), [](const PackedPage& p) { return p.page.dirty.has_value(); });
}

std::optional<AtlasRect> GlyphAtlas::TakeDirty(int page) {
  if (page < 0 || page >= PageCount()) return std::nullopt;
  return std::exchange(pages_[page].page.dirty, std::nullopt);
}

void GlyphAtlas::AddPage() {
  const int size = options_.page_size;
  PackedPage page;
  page.page.size = size;
  page.page.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
  page.page.dirty = AtlasRect{0, 0, size, size};
  // The skyline starts one padding in from the top-left so that edge glyphs are padded too.
  const int pad = options_.padding;
  page.skyline.push_back({pad, pad, size - pad});
  pages_.push_back(std::move(page));
}

// Skyline packing: the lowest (here: topmost, rows grow down) position over the skyline
// where the rect fits, ties broken by the leftmost.
std::optional<AtlasRect> GlyphAtlas::Pack(PackedPage& packed, int width, int height) {
  auto& skyline = packed.skyline;
  const int size = packed.page.size;
  int best_index = -1;
  int best_x = 0;
  int best_y = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < skyline.size(); ++i) {
    const int x = skyline[i].x;
    // Segments run left to right without gaps, so the later ones start too far right as well.
    if (x + width > size) break;
    int y = 0;
    int covered = 0;
    // The rect must clear the deepest segment it spans, so y is their maximum; free rows above it
    // in shallower columns are lost to later calls.
    for (std::size_t j = i; j < skyline.size() && covered < width; ++j) {
      y = std::max(y, skyline[j].y);
      covered += skyline[j].width;
    }
    if (covered < width || y + height > size) continue;
    if (y < best_y) {
      best_index = static_cast<int>(i);
      best_x = x;
      best_y = y;
    }
  }
  if (best_index < 0) return std::nullopt;

  // Raise the skyline over [best_x, best_x + width): insert the new top, then trim or drop
  // the segments it now covers.
  const auto at = skyline.begin() + best_index;
  // On a fresh 512 page with padding 1, an 11 × 13 slot turns {1, 1, 511} into {1, 14, 11} and,
  // after the trim, {12, 1, 500}.
  skyline.insert(at, SkylineSegment{best_x, best_y + height, width});
  const int right = best_x + width;
  for (std::size_t i = best_index + 1; i < skyline.size();) {
    SkylineSegment& segment = skyline[i];
    if (segment.x >= right) break;
    const int overlap = right - segment.x;
    if (overlap < segment.width) {
      segment.x += overlap;
      segment.width -= overlap;
      break;
    }
    skyline.erase(skyline.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Neighbours of equal height become one; i stays put after a merge so a longer run folds into
  // the same segment.
  for (std::size_t i = 0; i + 1 < skyline.size();) {
    if (skyline[i].y == skyline[i + 1].y) {
      skyline[i].width += skyline[i + 1].width;
      skyline.erase(skyline.begin() + static_cast<std::ptrdiff_t>(i + 1));
    } else {
      ++i;
    }
  }
  return AtlasRect{best_x, best_y, width, height};
}

void GlyphAtlas::Blit(PackedPage& packed, const AtlasRect& rect, std::span<const std::uint8_t> pixels) {
  AtlasPage& page = packed.page;
  for (int row = 0; row < rect.height; ++row) {
    std::memcpy(&page.pixels[static_cast<std::size_t>(rect.y + row) * page.size + rect.x],
                &pixels[static_cast<std::size_t>(row) * rect.width], static_cast<std::size_t>(rect.width));
  }
  page.dirty = page.dirty ? Union(*page.dirty, rect) : rect;
}

}  // namespace burrow
