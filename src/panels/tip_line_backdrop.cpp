#include "panels/tip_line_backdrop.h"

#include "platform/engine/content.h"
#include "platform/engine/node.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/panels/find_tool.h"

#include <algorithm>

namespace burrow::panels {

void TipLineBackdrop::Deserialize(const ContentFields& fields) {
  textName_ = fields.String("text", textName_);
  padding_ = fields.Float("padding", padding_);
}

void TipLineBackdrop::Start() {
  text_ = shell::FindUITool::FindUIComponent<Text>(node(), textName_);
  band_ = node().GetComponent<Image>();
}

void TipLineBackdrop::LateUpdate() {
  if (!text_ || !band_) return;  // the search logged what is missing
  const bool shown = !text_->text().empty();
  band_->SetEnabled(shown);
  if (!shown) return;
  RectTransform& rect = band_->rectTransform();
  const float width = text_->preferredSize().x + 2 * padding_;
  rect.SetSize({std::min(width, text_->rectTransform().size().x + 2 * padding_), rect.size().y});
}

}  // namespace burrow::panels
