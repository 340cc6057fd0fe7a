#include "panels/countdown_urgency.h"

#include "platform/engine/content.h"
#include "platform/engine/node.h"
#include "platform/ui/text.h"
#include "shell/panels/find_tool.h"

#include <charconv>

namespace burrow::panels {

std::optional<int> LabelSeconds(std::string_view label) {
  const std::size_t colon = label.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 3 != label.size()) return std::nullopt;
  int minutes = 0, seconds = 0;
  const auto m = std::from_chars(label.data(), label.data() + colon, minutes);
  const auto s = std::from_chars(label.data() + colon + 1, label.data() + label.size(), seconds);
  if (m.ec != std::errc() || m.ptr != label.data() + colon || s.ec != std::errc() || s.ptr != label.data() + label.size())
    return std::nullopt;
  return minutes * 60 + seconds;
}

void CountdownUrgency::Deserialize(const ContentFields& fields) {
  textName_ = fields.String("text", textName_);
  from_ = fields.Int("from", from_);
  color_ = fields.Color("color", color_);
}

void CountdownUrgency::Start() {
  text_ = shell::FindUITool::FindUIComponent<Text>(node(), textName_);
  if (text_) calm_ = text_->color();
}

void CountdownUrgency::LateUpdate() {
  if (!text_) return;  // the search logged it
  const std::optional<int> seconds = LabelSeconds(text_->text());
  text_->SetColor(seconds && *seconds <= from_ ? color_ : calm_);
}

}  // namespace burrow::panels
