#include "frontend/guide_again_button.h"

#include "frontend/panel_access.h"
#include "platform/engine/error.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/coach_marks_seen.h"
#include "shell/panels/find_tool.h"

namespace burrow::frontend {
namespace {

progress::CoachMarksSeen Seen() { return progress::CoachMarksSeen(Prefs()); }

}  // namespace

void GuideAgainButton::Start() {
  const Handle<Button> button = node().GetComponent<Button>();
  if (!button) throw EngineError("GuideAgainButton: no Button on \"" + node().name() + "\"");
  button->onClick().AddListener([this] {
    Seen().ShowAgain();
    ShowLabel();
  });
  ShowLabel();
}

void GuideAgainButton::OnEnable() {
  if (started()) ShowLabel();
}

void GuideAgainButton::ShowLabel() {
  const bool due = Seen().Due(progress::MatchMode::Catch) && Seen().Due(progress::MatchMode::Hide);
  if (const Handle<Text> label = shell::FindUITool::FindUIComponent<Text>(node(), "Label"))
    label->SetText(due ? "新手引导:下局显示" : "重看新手引导");
}

}  // namespace burrow::frontend
