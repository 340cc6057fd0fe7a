// Single-channel (coverage) atlas pages that glyph bitmaps are packed into, skyline style.
// The renderer uploads each page as a texture; a page's dirty rect says what changed since
// the renderer last took it. When a page is full a new one starts, so a placed glyph never
// moves and its texture coordinates stay valid until the atlas is cleared.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace burrow {

struct AtlasRect {
  int x = 0;
  int y = 0;  // rows counted from the top of the page, as the bitmap is stored
  int width = 0;
  int height = 0;
  bool operator==(const AtlasRect&) const = default;
};

struct AtlasPlacement {
  int page = 0;
  AtlasRect rect;
};

struct AtlasPage {
  int size = 0;                       // pages are square, size × size
  std::vector<std::uint8_t> pixels;   // row-major from the top row, one byte per texel
  std::optional<AtlasRect> dirty;     // union of what changed since TakeDirty
};

class GlyphAtlas {
 public:
  struct Options {
    // Small pages: a screen's text fills one or two, and each is held twice (pixels and texture).
    int page_size = 512;
    int max_pages = 32;  // bounds memory: 8 MiB at the default page size
    int padding = 1;    // empty texels around each bitmap so filtering never bleeds
  };

  GlyphAtlas();
  explicit GlyphAtlas(Options options);

  // Copies a width × height bitmap (`pixels` row-major from the top, width bytes a row) into
  // free space. Nothing when it is empty, does not match its size, is larger than a page or
  // every page allowed is full.
  std::optional<AtlasPlacement> Add(int width, int height, std::span<const std::uint8_t> pixels);

  int PageSize() const { return options_.page_size; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  const AtlasPage& Page(int index) const { return pages_.at(index).page; }

  // Frees every page; placements made so far are void.
  void Clear() { pages_.clear(); }

  bool AnyDirty() const;
  // The page's changed rect since the last call, clearing it. A new page is dirty as a whole.
  std::optional<AtlasRect> TakeDirty(int page);

 private:
  struct SkylineSegment {
    int x;
    int y;  // first free row below the content already packed over [x, x + width)
    int width;
  };
  struct PackedPage {
    AtlasPage page;
    std::vector<SkylineSegment> skyline;
  };

  void AddPage();
  static std::optional<AtlasRect> Pack(PackedPage& page, int width, int height);
  static void Blit(PackedPage& page, const AtlasRect& rect, std::span<const std::uint8_t> pixels);

  Options options_;
  std::vector<PackedPage> pages_;
};

}  // namespace burrow
