// Small helpers the graphics share to turn local rect points into screen-space quads.
#pragma once

#include "platform/engine/transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

#include <vector>

namespace burrow::ui_geometry {

// Appends a quad whose corners (bottom-left, bottom-right, top-right, top-left) are given in
// the node's local coordinates.
inline void PushQuad(std::vector<UiQuad>& out, const UiTexture* texture, const Transform& transform,
                     const Vec2 (&points)[4], const Vec2 (&uvs)[4], const Vec4& colour) {
  UiQuad quad;
  quad.texture = texture;
  for (int i = 0; i < 4; ++i)
    quad.corners[i] = {Vec2(transform.TransformPoint(Vec3(points[i], 0))), uvs[i], colour};
  out.push_back(quad);
}

}  // namespace burrow::ui_geometry
