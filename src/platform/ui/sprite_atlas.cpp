#include "platform/ui/sprite_atlas.h"

#include "platform/engine/log.h"
#include "platform/ui/sprite_decodes.h"

#include <algorithm>
#include <cstring>

namespace burrow {

namespace {
constexpr int kPadding = 1;  // texels of edge copy around each sprite
}

SpriteAtlas::SpriteAtlas(int pageWidth, int pageHeight) : pageWidth_(pageWidth), pageHeight_(pageHeight) {
  const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  white_ = Add("<white>", 4, 4, white);
}

SpriteAtlas::Page& SpriteAtlas::NewPage(int width, int height) {
  Page page;
  page.texture = std::make_unique<UiTexture>();
  page.texture->width = width;
  page.texture->height = height;
  page.texture->channels = 4;
  pages_.push_back(std::move(page));
  return pages_.back();
}

std::optional<std::pair<int, int>> SpriteAtlas::Pack(Page& page, int width, int height) {
  const int w = page.texture->width, h = page.texture->height;
  if (page.shelfX + width > w) {  // next shelf
    page.shelfY += page.shelfHeight;
    page.shelfX = 0;
    page.shelfHeight = 0;
  }
  if (width > w || page.shelfY + height > h) return std::nullopt;
  const std::pair<int, int> at{page.shelfX, page.shelfY};
  page.shelfX += width;
  page.shelfHeight = std::max(page.shelfHeight, height);
  return at;
}

std::shared_ptr<const Sprite> SpriteAtlas::Add(const std::string& name, int width, int height,
                                               std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    log::Error("sprite \"" + name + "\": bad image size");
    return nullptr;
  }
  const int paddedW = width + 2 * kPadding, paddedH = height + 2 * kPadding;
  Page* page = nullptr;
  std::optional<std::pair<int, int>> at;
  for (auto& candidate : pages_) {
    if ((at = Pack(candidate, paddedW, paddedH))) {
      page = &candidate;
      break;
    }
  }
  if (!page) {
    page = &NewPage(std::max(pageWidth_, paddedW), std::max(pageHeight_, paddedH));
    at = Pack(*page, paddedW, paddedH);
  }
  if (!at) return nullptr;  // a page sized for the sprite always takes it
  UiTexture& texture = *page->texture;
  // The sprite with its edge texels repeated into the padding, for the renderer to upload.
  UiTextureRegion region{at->first, at->second, paddedW, paddedH, {}};
  region.pixels.resize(static_cast<std::size_t>(paddedW) * paddedH * 4);
  for (int y = -kPadding; y < height + kPadding; ++y) {
    const int sy = std::clamp(y, 0, height - 1);
    for (int x = -kPadding; x < width + kPadding; ++x) {
      const int sx = std::clamp(x, 0, width - 1);
      const std::size_t dst =
          (static_cast<std::size_t>(y + kPadding) * paddedW + static_cast<std::size_t>(x + kPadding)) * 4;
      std::memcpy(&region.pixels[dst], &rgba[(static_cast<std::size_t>(sy) * width + sx) * 4], 4);
    }
  }
  // A sprite without a translucent texel hides what it is drawn over (its padding copies its
  // edges, so the whole padded region is as opaque).
  bool opaque = true;
  for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
  if (opaque) texture.opaqueRegions.push_back({region.x, region.y, region.width, region.height});
  // An all-white one (the plain-colour images' sprite) the renderer draws as plain colour.
  if (std::all_of(rgba.begin(), rgba.end(), [](std::uint8_t b) { return b == 255; }))
    texture.whiteRegions.push_back({region.x, region.y, region.width, region.height});
  texture.pending.push_back(std::move(region));
  ++texture.version;

  auto sprite = std::make_shared<Sprite>();
  sprite->path = name;
  sprite->texture = &texture;
  sprite->size = {float(width), float(height)};
  const Vec2 pageSize{float(texture.width), float(texture.height)};
  // The sprite's own texels; the edge copies around them keep filtering clean.
  sprite->uvMin = (Vec2(at->first + kPadding, at->second + kPadding)) / pageSize;
  sprite->uvMax = (Vec2(at->first + kPadding + width, at->second + kPadding + height)) / pageSize;
  page->sprites.push_back(sprite);
  return sprite;
}

std::vector<const UiTexture*> SpriteAtlas::PagesFreedBy(const std::function<bool(const Sprite&)>& letGo) const {
  std::vector<const UiTexture*> freed;
  for (const Page& page : pages_) {
    if (page.texture.get() == white_->texture) continue;
    const bool empties = std::all_of(page.sprites.begin(), page.sprites.end(), [&](const auto& weak) {
      const auto sprite = weak.lock();
      return !sprite || letGo(*sprite);
    });
    if (empties) freed.push_back(page.texture.get());
  }
  return freed;
}

void SpriteAtlas::ReleaseUnused() {
  // A placed sprite never moves, so a page goes only once all of its sprites have (the white
  // one's page never does: the atlas holds it).
  std::erase_if(pages_, [](const Page& page) {
    return std::all_of(page.sprites.begin(), page.sprites.end(), [](const auto& s) { return s.expired(); });
  });
}

std::shared_ptr<const Sprite> SpriteAtlas::LoadFile(const std::string& name, const std::filesystem::path& file) {
  auto decoded = DecodeSpriteFile(file);
  if (const auto* why = std::get_if<std::string>(&decoded)) {
    log::Error("sprite \"" + name + "\": " + *why);
    return nullptr;
  }
  const auto& image = std::get<DecodedImage>(decoded);
  return Add(name, image.width, image.height, image.pixels());
}

}  // namespace burrow
