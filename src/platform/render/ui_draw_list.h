// What the UI hands the renderer each frame: textured, coloured quads in screen pixels
// (origin bottom-left, y up), in draw order. Consecutive quads on the same texture form one
// batch, so a whole canvas usually costs a few draw calls.
#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace burrow {

// New pixels for part of a texture: `width` x `height` texels at (x, y), rows from the top.
struct UiTextureRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// A rectangle of texels, rows from the top.
struct UiTexelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A texture for the UI, in one of two forms. With `pixels`, the whole image is held here and
// the renderer uploads it once and again whenever `version` changes. Without, the GPU copy is
// the only one: what was added since the renderer last looked waits in `pending`, and the
// renderer takes it as it uploads, so an atlas page's pixels are not held twice.
struct UiTexture {
  int width = 0;
  int height = 0;
  int channels = 4;  // 1: coverage only (font atlas), 4: RGBA (sprites)
  std::vector<std::uint8_t> pixels;
  std::uint64_t version = 0;
  // Regions in the order they were added; a later one may cover an earlier one. Mutable: the
  // renderer takes them through the draw list's const view.
  mutable std::vector<UiTextureRegion> pending;
  // This texture's content as the renderer knows it. The renderer holds a weak copy: the GPU
  // copy of a texture without pixels goes once this does (the texture ended or was emptied),
  // and a new one (a texture at an address another had, an emptied one refilled) starts afresh.
  std::shared_ptr<const int> generation = std::make_shared<const int>(0);
  // Regions whose every texel is fully opaque (alpha 255) for as long as they are listed. A
  // quad that samples only these hides what lies beneath it; anything else may show through.
  std::vector<UiTexelRect> opaqueRegions;
  // Regions whose every texel is opaque white, likewise: a quad that samples only these shows
  // its colour alone, as if it sampled nothing (the renderer then fetches no texel for it).
  std::vector<UiTexelRect> whiteRegions;

  // Copies `width` x `height` texels (rows of `stride` texels from `source`) at (x, y) into
  // `pending`.
  void AddPending(int x, int y, int width, int height, const std::uint8_t* source, int stride) {
    const std::size_t texel = channels == 1 ? 1 : 4;
    UiTextureRegion region{x, y, width, height, {}};
    region.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * texel);
    for (int row = 0; row < height; ++row)
      std::copy_n(source + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride) * texel,
                  static_cast<std::size_t>(width) * texel,
                  region.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * width * texel));
    pending.push_back(std::move(region));
  }
};

struct UiVertex {
  glm::vec2 position;  // screen pixels
  glm::vec2 uv;        // (0, 0): the first stored texel (top-left); v grows with the rows
  glm::vec4 colour;    // premultiplied by nothing: straight alpha
};

struct UiBatch {
  const UiTexture* texture = nullptr;  // nullptr: plain colour
  std::vector<UiVertex> vertices;      // four per quad: bottom-left, bottom-right, top-right, top-left
};

// Screen pixels from `min` to `max`.
struct UiScreenBox {
  glm::vec2 min{0};
  glm::vec2 max{0};
};

// True when every texel a quad (its four `corners`) on `texture` may blend, with linear
// filtering's reach, lies inside one of `regions`.
inline bool SamplesOnlyWithin(const UiTexture& texture, const std::vector<UiTexelRect>& regions,
                              const UiVertex* corners) {
  if (regions.empty() || texture.width <= 0 || texture.height <= 0) return false;
  // The texels a sample anywhere in the quad may blend: linear filtering reads the two
  // around each sample point, half a texel either side of it.
  glm::vec2 uvMin = corners[0].uv, uvMax = corners[0].uv;
  for (int i = 1; i < 4; ++i) {
    uvMin = glm::min(uvMin, corners[i].uv);
    uvMax = glm::max(uvMax, corners[i].uv);
  }
  const glm::vec2 size{static_cast<float>(texture.width), static_cast<float>(texture.height)};
  const glm::vec2 first = glm::floor(uvMin * size - 0.5f);
  const glm::vec2 last = glm::floor(uvMax * size - 0.5f) + 1.0f;
  if (!(std::isfinite(first.x) && std::isfinite(first.y) && std::isfinite(last.x) && std::isfinite(last.y)))
    return false;
  return std::any_of(regions.begin(), regions.end(), [&](const UiTexelRect& r) {
    return first.x >= static_cast<float>(r.x) && first.y >= static_cast<float>(r.y) &&
           last.x <= static_cast<float>(r.x + r.width - 1) && last.y <= static_cast<float>(r.y + r.height - 1);
  });
}

// The screen rectangle a quad fills with fully opaque colour as the renderer draws it
// (straight alpha blending, nothing clipped): an axis-aligned rectangle, alpha 1 at every
// corner, and either untextured or sampling, with linear filtering's reach, only an opaque
// region of an RGBA texture. None whenever any of that is unsure.
inline std::optional<UiScreenBox> OpaqueQuadBox(const UiTexture* texture, const UiVertex (&corners)[4]) {
  const UiVertex &bl = corners[0], &br = corners[1], &tr = corners[2], &tl = corners[3];
  // These four equalities make the corners a rectangle (a fill's triangle, a quad with two
  // corners together, comes out with no width or height).
  const bool rectangle = bl.position.x == tl.position.x && br.position.x == tr.position.x &&
                         bl.position.y == br.position.y && tr.position.y == tl.position.y;
  if (!rectangle) return std::nullopt;
  for (const UiVertex& v : corners)
    if (!(v.colour.w >= 1.0f)) return std::nullopt;  // NaN too
  const UiScreenBox box{glm::min(bl.position, tr.position), glm::max(bl.position, tr.position)};
  if (!(box.max.x > box.min.x && box.max.y > box.min.y)) return std::nullopt;
  if (!texture) return box;
  if (texture->channels != 4) return std::nullopt;
  if (SamplesOnlyWithin(*texture, texture->opaqueRegions, corners)) return box;
  return std::nullopt;
}

// Where a quad lies in a draw list: its batch, and its first vertex in that batch.
struct UiListPosition {
  std::size_t batch = 0;
  std::size_t vertex = 0;
};

class UiDrawList {
 public:
  // Written only through Clear and AddQuad, which keep what the list covers.
  std::vector<UiBatch> batches;

  // Changes with every change of the list, and no two lists share one: a renderer that
  // uploaded this version already can draw what it holds.
  std::uint64_t version() const { return version_; }

  // True when one quad of the list hides the whole of a viewport of `size` pixels: nothing
  // drawn beneath the UI would show. Worked out as the list is built, not per frame.
  bool CoversViewport(glm::vec2 size) const { return LastCover(size).has_value(); }
  // The last quad that hides the whole viewport: nothing drawn before it shows either.
  std::optional<UiListPosition> LastCover(glm::vec2 size) const {
    for (auto it = covers_.rbegin(); it != covers_.rend(); ++it)
      if (it->box.min.x <= 0 && it->box.min.y <= 0 && it->box.max.x >= size.x && it->box.max.y >= size.y)
        return it->at;
    return std::nullopt;
  }

  void Clear() {
    // The batches' vertex arrays are kept for the next build.
    for (UiBatch& batch : batches) {
      batch.vertices.clear();
      spare_.push_back(std::move(batch.vertices));
    }
    batches.clear();
    covers_.clear();
    Touch();
  }
  // Appends a quad, joining the last batch when it uses the same texture. One transparent at
  // every corner is transparent all over (alpha is interpolated, and a texture only scales it)
  // and draws nothing: it is left out.
  void AddQuad(const UiTexture* texture, const UiVertex (&corners)[4]) {
    if (std::all_of(std::begin(corners), std::end(corners), [](const UiVertex& v) { return v.colour.w == 0.0f; }))
      return;
    if (batches.empty() || batches.back().texture != texture) {
      batches.push_back({texture, {}});
      if (!spare_.empty()) {
        batches.back().vertices = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    auto& vertices = batches.back().vertices;
    const UiListPosition at{batches.size() - 1, vertices.size()};
    vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
    // Only an opaque quad reaching the origin can cover a viewport; there are few.
    const bool reachesOrigin = std::any_of(std::begin(corners), std::end(corners),
                                           [](const UiVertex& v) { return v.position.x <= 0 && v.position.y <= 0; });
    if (const auto box = reachesOrigin ? OpaqueQuadBox(texture, corners) : std::nullopt)
      covers_.push_back({*box, at});
    Touch();
  }

 private:
  void Touch() {
    static std::atomic<std::uint64_t> next{1};
    version_ = next.fetch_add(1, std::memory_order_relaxed);
  }
  std::uint64_t version_ = 0;
  std::vector<std::vector<UiVertex>> spare_;
  struct Cover {
    UiScreenBox box;
    UiListPosition at;
  };
  std::vector<Cover> covers_;  // the opaque quads reaching the origin, in list order
};

// The 2D layer drawn over the scene, as a service: the UI provides it, the renderer draws it
// and tells it the window's size. The renderer knows nothing else of the UI.
class UiOverlay {
 public:
  virtual const UiDrawList& drawList() const = 0;
  // The window's drawable size in pixels, whenever it changes.
  virtual void SetScreenSize(glm::vec2 size) = 0;

 protected:
  ~UiOverlay() = default;
};

}  // namespace burrow
