// The UI font, opened on first use, and the textures its atlas pages are drawn from.
#pragma once

#include "platform/render/ui_draw_list.h"
#include "platform/ui/font_glyph_cache.h"

#include <deque>
#include <memory>
#include <string>

namespace burrow {

class UiFonts {
 public:
  explicit UiFonts(std::string fontPath) : fontPath_(std::move(fontPath)) {}

  // Raises EngineError, with the same reason every time, when no usable font exists.
  GlyphCache& font();
  bool available();
  // The texture for an atlas page (stable address), its pixels refreshed when the page changed.
  const UiTexture* texture(int page);
  // Copies changed pages into their textures; called once a frame before drawing.
  void Refresh();

 private:
  std::string fontPath_;
  std::unique_ptr<GlyphCache> cache_;
  bool tried_ = false;
  std::string failure_;
  std::deque<UiTexture> textures_;
};

}  // namespace burrow
