// The UI font, opened on first use, and the textures its atlas pages are drawn from. Texts
// rasterise their glyphs at the scale their canvas draws at, so the atlas is emptied once
// the canvases' scales have settled without some that it holds glyphs for (a resized
// window), and when it is full: the texts on screen then refill it with what they show.
#pragma once

#include "platform/render/ui_draw_list.h"
#include "platform/ui/font_glyph_cache.h"

#include <deque>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace burrow {

class UiFonts {
 public:
  explicit UiFonts(std::string fontPath, GlyphAtlas::Options atlas = {}) : fontPath_(std::move(fontPath)), atlas_(atlas) {}

  // Raises EngineError, with the same reason every time, when no usable font exists.
  GlyphCache& font();
  bool available();
  // The texture for an atlas page (stable address); what changed in the page waits in its
  // pending regions for the renderer.
  const UiTexture* texture(int page);
  // Called once a frame before texts are laid out, with the scales of the canvases now.
  void BeginFrame(std::span<const float> canvasScales);
  // Hands the textures what changed in their pages; called once a frame before drawing.
  void Refresh();
  // The glyph cache's generation (0 before the font opens): laid-out glyphs of an older one
  // point at emptied atlas space.
  std::uint64_t generation() const { return cache_ ? cache_->generation() : 0; }

  // Frames the scales must hold before glyphs of the scales left behind are dropped: a
  // window being dragged larger does not empty the atlas every frame.
  static constexpr int kSettleFrames = 30;
  // The least number of frames between two emptyings of a full atlas.
  static constexpr int kRefillFrames = 600;

 private:
  void DropGlyphs();

  std::string fontPath_;
  GlyphAtlas::Options atlas_;
  std::unique_ptr<GlyphCache> cache_;
  bool tried_ = false;
  std::string failure_;
  std::deque<UiTexture> textures_;
  std::vector<float> scales_;      // the canvases' scales, sorted, as last seen
  std::vector<float> rasterised_;  // every scale seen since the atlas was last emptied
  std::vector<float> seen_;        // this frame's, kept for its capacity
  int settledFrames_ = 0;
  int framesSinceDrop_ = kRefillFrames;
  bool reportedFull_ = false;
};

}  // namespace burrow
