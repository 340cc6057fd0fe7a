#include "platform/ui/ui_fonts.h"

#include "platform/engine/error.h"
#include "platform/ui/font_locator.h"

namespace burrow {

GlyphCache& UiFonts::font() {
  if (!tried_) {
    tried_ = true;
    const auto selection = LocateUiFont(fontPath_);
    if (!selection) {
      failure_ = fontPath_.empty()
                     ? "no font covering Chinese is installed (install fonts-wqy-microhei); UI texts cannot be drawn"
                     : "UI font " + fontPath_ + " cannot be read; UI texts cannot be drawn";
    } else if (!(cache_ = GlyphCache::Open(*selection))) {
      failure_ = "UI font " + selection->regular.path + " cannot be opened; UI texts cannot be drawn";
    }
  }
  if (!cache_) throw EngineError(failure_);
  return *cache_;
}

bool UiFonts::available() {
  try {
    font();
    return true;
  } catch (const EngineError&) {
    return false;
  }
}

const UiTexture* UiFonts::texture(int page) {
  if (!cache_ || page < 0 || page >= cache_->Atlas().PageCount()) return nullptr;
  while (static_cast<int>(textures_.size()) <= page) {
    textures_.emplace_back();
    textures_.back().channels = 1;
  }
  return &textures_[static_cast<std::size_t>(page)];
}

void UiFonts::Refresh() {
  if (!cache_) return;
  GlyphAtlas& atlas = cache_->Atlas();
  for (int page = 0; page < atlas.PageCount(); ++page) {
    texture(page);
    UiTexture& tex = textures_[static_cast<std::size_t>(page)];
    if (!atlas.TakeDirty(page) && tex.version > 0) continue;
    const AtlasPage& source = atlas.Page(page);
    tex.width = source.size;
    tex.height = source.size;
    tex.pixels = source.pixels;
    ++tex.version;
  }
}

}  // namespace burrow
