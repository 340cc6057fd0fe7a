// What the UI hands the renderer each frame: textured, coloured quads in screen pixels
// (origin bottom-left, y up), in draw order. Consecutive quads on the same texture form one
// batch, so a whole canvas usually costs a few draw calls.
#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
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

class UiDrawList {
 public:
  std::vector<UiBatch> batches;

  // Changes with every change of the list, and no two lists share one: a renderer that
  // uploaded this version already can draw what it holds.
  std::uint64_t version() const { return version_; }

  void Clear() {
    // The batches' vertex arrays are kept for the next build.
    for (UiBatch& batch : batches) {
      batch.vertices.clear();
      spare_.push_back(std::move(batch.vertices));
    }
    batches.clear();
    Touch();
  }
  // Appends a quad, joining the last batch when it uses the same texture.
  void AddQuad(const UiTexture* texture, const UiVertex (&corners)[4]) {
    if (batches.empty() || batches.back().texture != texture) {
      batches.push_back({texture, {}});
      if (!spare_.empty()) {
        batches.back().vertices = std::move(spare_.back());
        spare_.pop_back();
      }
    }
    auto& vertices = batches.back().vertices;
    vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
    Touch();
  }

 private:
  void Touch() {
    static std::atomic<std::uint64_t> next{1};
    version_ = next.fetch_add(1, std::memory_order_relaxed);
  }
  std::uint64_t version_ = 0;
  std::vector<std::vector<UiVertex>> spare_;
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
