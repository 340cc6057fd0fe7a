/*
 * Fits the band image to the tip line each time Follow runs, after the frame's text is written.
 */
#include "panels/tip_line_backdrop.h"

#include "platform/engine/content.h"
#include "platform/engine/node.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>

namespace burrow::panels {

void TipLineBackdrop::Deserialize(const ContentFields& fields) {
  TextFollower::Deserialize(fields);
  padding_ = fields.Float("padding", padding_);
}

void TipLineBackdrop::Follow(Text& text) {
  const Handle<Image> band = node().GetComponent<Image>();
  if (!band) throw EngineError("TipLineBackdrop: its node has no band image");
  const bool shown = !text.text().empty();
  band->SetEnabled(shown);
  if (!shown) return;
  RectTransform& rect = band->rectTransform();
  // With padding 120, a 300 wide text in an 800 wide rect gives 300 + 240 = 540; a 1000 wide text
  // is capped at 800 and gives 1040.
  const float width = std::min(text.preferredSize().x, text.rectTransform().size().x) + 2 * padding_;
  rect.SetSize({width, rect.size().y});
}

}  // namespace burrow::panels
