#include "platform/ui/ui_fonts.h"

#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/ui/font_locator.h"

#include <algorithm>
#include <optional>

namespace burrow {

GlyphCache& UiFonts::font() {
  if (!tried_) {
    tried_ = true;
    const auto selection = LocateUiFont(fontPath_);
    if (!selection) {
      failure_ = fontPath_.empty()
                     ? "no font covering Chinese is installed (install fonts-wqy-microhei); UI texts cannot be drawn"
                     : "UI font " + fontPath_ + " cannot be read; UI texts cannot be drawn";
    } else if (!(cache_ = GlyphCache::Open(*selection, atlas_))) {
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

void UiFonts::BeginFrame(std::span<const float> canvasScales) {
  if (!cache_) return;
  std::vector<float>& scales = seen_;
  scales.assign(canvasScales.begin(), canvasScales.end());
  std::sort(scales.begin(), scales.end());
  scales.erase(std::unique(scales.begin(), scales.end()), scales.end());
  if (scales != scales_) {
    std::swap(scales, scales_);
    settledFrames_ = 0;
  } else if (settledFrames_ < kSettleFrames) {
    ++settledFrames_;
  }
  if (framesSinceDrop_ < kRefillFrames) ++framesSinceDrop_;
  for (float scale : scales_)
    if (std::find(rasterised_.begin(), rasterised_.end(), scale) == rasterised_.end()) rasterised_.push_back(scale);

  // Every scale in use is among those rasterised, so more of those means some went out of use.
  if (rasterised_.size() > scales_.size() && settledFrames_ >= kSettleFrames) {
    DropGlyphs();
  } else if (cache_->full()) {
    if (framesSinceDrop_ >= kRefillFrames) {
      DropGlyphs();
    } else if (!reportedFull_) {
      // Full again soon after emptying: what is on screen does not fit.
      log::Error("the glyph atlas is full ({} pages); some text is not drawn", cache_->Atlas().PageCount());
      reportedFull_ = true;
    }
  }
}

void UiFonts::DropGlyphs() {
  cache_->Clear();
  rasterised_ = scales_;
  framesSinceDrop_ = 0;
}

void UiFonts::Refresh() {
  if (!cache_) return;
  GlyphAtlas& atlas = cache_->Atlas();
  // Textures of pages the atlas no longer has give their memory back.
  for (std::size_t page = static_cast<std::size_t>(atlas.PageCount()); page < textures_.size(); ++page) {
    UiTexture& stale = textures_[page];
    if (stale.width == 0) continue;
    stale.width = stale.height = 0;
    stale.pending = {};
    stale.generation = std::make_shared<const int>(0);  // the renderer lets its copy go
    ++stale.version;
  }
  for (int page = 0; page < atlas.PageCount(); ++page) {
    texture(page);
    UiTexture& tex = textures_[static_cast<std::size_t>(page)];
    const AtlasPage& source = atlas.Page(page);
    std::optional<AtlasRect> dirty = atlas.TakeDirty(page);
    const bool fresh = tex.width != source.size;
    if (!fresh && (!dirty || dirty->width <= 0 || dirty->height <= 0)) continue;  // nothing new
    const std::size_t pageBytes = static_cast<std::size_t>(source.size) * static_cast<std::size_t>(source.size);
    std::size_t pendingBytes = 0;
    for (const UiTextureRegion& region : tex.pending) pendingBytes += region.pixels.size();
    // A new page, one back after the atlas emptied, or more waiting than the page holds
    // (nothing has drawn it for a while): the whole page at once.
    if (fresh || pendingBytes >= pageBytes) {
      tex.width = tex.height = source.size;
      tex.pending.clear();
      dirty = AtlasRect{0, 0, source.size, source.size};
    }
    tex.AddPending(dirty->x, dirty->y, dirty->width, dirty->height,
                   source.pixels.data() + static_cast<std::size_t>(dirty->y) * source.size + dirty->x, source.size);
    ++tex.version;
  }
}

}  // namespace burrow
