/*
 * Holds the checks and colour arithmetic that drawable components share, and moves the look
 * version when drawn fields are set or read from content.
 */
#include "platform/ui/graphic.h"

#include "platform/engine/content.h"
#include "platform/engine/node.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace burrow {

// NaN is replaced because clamp lets it through and it never equals itself, so Assign would count
// a change on each call.
void Graphic::SetAlpha(float alpha) { Assign(color_.w, std::isnan(alpha) ? 0.f : std::clamp(alpha, 0.f, 1.f)); }

RectTransform& Graphic::rectTransform() const {
  const auto rect = node().GetComponent<RectTransform>();
  if (!rect) throw EngineError(std::string(TypeName()) + " on '" + node().name() + "' needs a RectTransform");
  return *rect;
}

void Graphic::DeserializeGraphic(const ContentFields& fields) {
  color_ = fields.Color("color", color_);
  raycastTarget_ = fields.Bool("raycastTarget", raycastTarget_);
  ++lookVersion_;
}

Vec4 Graphic::DrawColor(float groupAlpha) const {
  Vec4 c = color_ * tint_;
  c.w *= groupAlpha;
  return c;
}

}  // namespace burrow
