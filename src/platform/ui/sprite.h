// Sprites: PNG images under the content root, loaded by resource path ("UI/qd" is
// content/UI/qd.png) and packed into shared RGBA atlas pages so a canvas draws in few batches.
#pragma once

#include "platform/engine/math.h"
#include "platform/render/ui_draw_list.h"

#include <memory>
#include <string>
#include <string_view>

namespace burrow {

struct Sprite {
  std::string path;
  const UiTexture* texture = nullptr;
  Vec2 uvMin{0};  // texture coordinates of the top-left texel (v grows downward, with the rows)
  Vec2 uvMax{1};  // and of the bottom-right one
  Vec2 size{0};   // pixels
};

// The sprite at `path` through the current engine's UI system; nullptr with an error line
// when it is missing or not a readable PNG.
std::shared_ptr<const Sprite> LoadSprite(std::string_view path);

}  // namespace burrow
