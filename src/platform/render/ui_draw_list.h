// What the UI hands the renderer each frame: textured, coloured quads in screen pixels
// (origin bottom-left, y up), in draw order. Consecutive quads on the same texture form one
// batch, so a whole canvas usually costs a few draw calls.
#pragma once

#include <glm/glm.hpp>

#include <atomic>
#include <cstdint>
#include <vector>

namespace burrow {

// CPU pixels the renderer uploads once and again whenever `version` changes
// (font atlases grow; sprites never change).
struct UiTexture {
  int width = 0;
  int height = 0;
  int channels = 4;  // 1: coverage only (font atlas), 4: RGBA (sprites)
  std::vector<std::uint8_t> pixels;
  std::uint64_t version = 0;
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
