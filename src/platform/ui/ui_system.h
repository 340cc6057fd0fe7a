// The UI service: the screen size, the canvases in draw order, layout, ray casts, sprite
// and font atlases, and the frame's draw list for the renderer. Reach it with
// Engine::Service<UiSystem>() (InstallUi adds it).
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/screen_insets.h"
#include "platform/render/ui_draw_list.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

class Canvas;
class CanvasGroup;
class Graphic;
struct GroupState;
class GlyphCache;
class Node;
class Resources;
class SpriteAtlas;
class SpriteDecodes;
class UiFonts;

inline constexpr Vec2 kDefaultScreenSize{1280, 720};

class UiSystem final : public UiOverlay {
 public:
  // `resources` locates sprites; `fontPath` empty: the system CJK font.
  explicit UiSystem(Resources& resources, std::string fontPath = {});
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The screen (window drawable) size in pixels; canvases follow it.
  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size) override;
  // The screen's edges a cut-out covers, in pixels. Canvases that scale with the screen keep
  // their anchored content inside; stretched content (backgrounds) still fills the window.
  const ScreenInsets& safeArea() const { return safeArea_; }
  void SetSafeArea(const ScreenInsets& insets);
  // The insets that apply at the current size: negative ones count as 0, and a pair that
  // leaves no room between them is dropped.
  ScreenInsets usableSafeArea() const;

  // Root canvases, in draw order.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  std::vector<Canvas*> canvases() const;

  // Applies anchors top-down (after a resize or a parent's size change).
  void Layout();

  // The ray-cast targets under a screen point, topmost first: active, enabled graphics that
  // want hits and whose canvas groups all block ray casts.
  std::vector<Graphic*> RaycastAll(const Vec2& screen) const;
  Graphic* Raycast(const Vec2& screen) const;

  // Builds the frame's draw list (canvases in order, each tree in sibling order) and returns it.
  const UiDrawList& BuildDrawList();
  // The list built last.
  const UiDrawList& drawList() const override { return drawList_; }

  std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
  // Decodes the sprite at `path` now, so that its LoadSprite only packs it; callable from a
  // loading thread. The handle keeps the decode until LoadSprite takes it. Quiet: a sprite
  // that cannot be read gives no handle, and its LoadSprite reports why.
  std::shared_ptr<const void> DecodeSpriteAhead(std::string_view path);
  // Lets go of the atlas pages whose sprites nothing but the cache holds (an ended scene's),
  // and of those sprites; a later LoadSprite reads them again. A page that keeps a sprite
  // in use keeps the rest cached too.
  void ReleaseUnusedSprites();
  // A 1×1 white region in the sprite atlas, so plain-colour images batch with sprites.
  const Sprite& whiteSprite();
  // The UI font; raises EngineError naming the cause when no CJK font is installed.
  GlyphCache& font();
  // The texture of a font atlas page, refreshed from the atlas when it changed.
  const UiTexture* fontTexture(int page);

 private:
  struct CanvasEntry {
    Handle<Canvas> canvas;
    unsigned long order;
  };
  struct LayoutInputs;
  LayoutInputs CurrentInputs() const;
  void WalkDrawOrder(const std::function<void(Graphic&, const GroupState&)>& visit) const;
  // True when nothing the last draw list was made from has moved since.
  bool DrawnUnchanged() const;

  Resources& resources_;
  std::string fontPath_;
  Vec2 screenSize_ = kDefaultScreenSize;
  ScreenInsets safeArea_;
  std::vector<CanvasEntry> canvases_;
  unsigned long nextCanvasOrder_ = 0;
  std::uint64_t canvasesVersion_ = 0;
  struct LayoutInputs {
    std::uint64_t structure = ~std::uint64_t(0);
    std::uint64_t canvases = 0;
    Vec2 screen{0};
    ScreenInsets safeArea;
    bool operator==(const LayoutInputs&) const = default;
  };
  LayoutInputs laidOut_;
  UiDrawList drawList_;
  // What the last list was made from: the structure, the canvases and their order, the
  // font's generation, every graphic met (its look and pose) and every canvas group's alpha.
  // The pointers are live while the structure version stands (destroying anything moves it).
  struct DrawnGraphic {
    const Graphic* graphic;
    std::uint64_t look;
    unsigned pose;
  };
  struct DrawnGroup {
    const CanvasGroup* group;
    float alpha;
  };
  struct DrawnCanvas {
    const Canvas* canvas;
    int sortingOrder;
  };
  LayoutInputs drawnInputs_;
  std::uint64_t drawnFontGeneration_ = 0;  // glyph texture coordinates go stale with a new one
  std::vector<DrawnGraphic> drawnGraphics_;
  std::vector<DrawnGroup> drawnGroups_;
  std::vector<DrawnCanvas> drawnCanvases_;
  // The draw list's makings, kept between frames: this frame's quads, the last list's, the
  // elements being batched and the textures in the order met.
  struct Element {
    const UiTexture* texture;
    std::size_t first, count;
    UiRect bounds;
    int depth = 0;
    int textureRank = 0;
  };
  std::vector<UiQuad> building_;
  std::vector<UiQuad> quads_;
  std::vector<Element> elements_;
  std::vector<const UiTexture*> textureRanks_;
  std::vector<float> canvasScales_;  // what the font's glyphs are rasterised for this frame
  bool listBuilt_ = false;
  std::unique_ptr<SpriteAtlas> sprites_;
  std::unique_ptr<SpriteDecodes> decodes_;
  std::unique_ptr<UiFonts> fonts_;
  std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> spriteCache_;
};

}  // namespace burrow
