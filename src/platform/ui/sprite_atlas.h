// Packs sprite images into shared RGBA pages (shelf packing), so the images of a canvas share
// one texture and batch together. Each sprite is surrounded by a copy of its edge texels so
// filtering never picks up a neighbour. A sprite larger than a page gets a page of its own.
// Pages keep no pixels: each sprite waits in its page's pending regions until the renderer
// uploads it, and the texture is then the only copy. Pages are a quarter as tall as wide: a
// scene's last page is mostly empty, so short pages waste little; the few extra texture
// switches cost less than the memory.
#pragma once

#include "platform/ui/sprite.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

class Resources;

class SpriteAtlas {
 public:
  explicit SpriteAtlas(int pageWidth = 1024, int pageHeight = 256);

  // Decodes a PNG file; nullptr with an error line naming the path on failure.
  std::shared_ptr<const Sprite> LoadFile(const std::string& name, const std::filesystem::path& file);
  // Adds an RGBA image (rows from the top).
  std::shared_ptr<const Sprite> Add(const std::string& name, int width, int height, std::span<const std::uint8_t> rgba);

  const Sprite& white() const { return *white_; }
  std::size_t pageCount() const { return pages_.size(); }
  // The pages (their textures) that would be left without a live sprite once the sprites
  // `letGo` names went; never the white's.
  std::vector<const UiTexture*> PagesFreedBy(const std::function<bool(const Sprite&)>& letGo) const;
  // Frees the pages none of whose sprites is held any more (their textures go, and with
  // them the renderer's copies).
  void ReleaseUnused();

 private:
  struct Page {
    std::unique_ptr<UiTexture> texture;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::vector<std::weak_ptr<const Sprite>> sprites;
  };
  Page& NewPage(int width, int height);
  std::optional<std::pair<int, int>> Pack(Page& page, int width, int height);

  int pageWidth_;
  int pageHeight_;
  std::deque<Page> pages_;
  std::shared_ptr<const Sprite> white_;
};

}  // namespace burrow
