/*
 * Looks the text up once, in Start, and passes it to the derived class: to Found at that moment,
 * then to Follow in each LateUpdate.
 */
#include "panels/text_follower.h"

#include "platform/engine/content.h"
#include "platform/engine/node.h"
#include "platform/ui/text.h"
#include "shell/panels/find_tool.h"

namespace burrow::panels {

void TextFollower::Deserialize(const ContentFields& fields) { textName_ = fields.String("text", textName_); }

void TextFollower::Start() {
  text_ = shell::FindUITool::FindUIComponent<Text>(node(), textName_);
  if (text_) Found(*text_);
}

void TextFollower::LateUpdate() {
  if (text_) Follow(*text_);  // the search logged a missing one
}

}  // namespace burrow::panels
