// What the UI hands the renderer each frame: textured, coloured quads in screen pixels
// (origin bottom-left, y up), in draw order. Consecutive quads on the same texture form one
// batch, so a whole canvas usually costs a few draw calls.
#pragma once

#include <glm/glm.hpp>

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

struct UiDrawList {
  std::vector<UiBatch> batches;

  void Clear() { batches.clear(); }
  // Appends a quad, joining the last batch when it uses the same texture.
  void AddQuad(const UiTexture* texture, const UiVertex (&corners)[4]) {
    if (batches.empty() || batches.back().texture != texture) batches.push_back({texture, {}});
    auto& vertices = batches.back().vertices;
    vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
  }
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
