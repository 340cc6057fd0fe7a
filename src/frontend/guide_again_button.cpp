/*
 * Resets the record of seen coach marks when its button is clicked, and keeps the button's label
 * in step with that record.
 */
#include "frontend/guide_again_button.h"

#include "frontend/panel_access.h"
#include "platform/engine/error.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progress/coach_marks_seen.h"
#include "shell/panels/find_tool.h"

namespace burrow::frontend {
namespace {

progress::CoachMarksSeen Seen(Engine& engine) { return progress::CoachMarksSeen(Prefs(engine)); }

}  // namespace

void GuideAgainButton::Start() {
  const Handle<Button> button = node().GetComponent<Button>();
  if (!button) throw EngineError("GuideAgainButton: no Button on \"" + node().name() + "\"");
  button->onClick().AddListener([this] {
    // The reset comes before the label's update, which reads the record again.
    Seen(world().engine()).ShowAgain();
    ShowLabel();
  });
  ShowLabel();
}

void GuideAgainButton::OnEnable() {
  // Skips an enabling before Start, which sets the label itself; later ones refresh it, as a match
  // may have changed the record meanwhile.
  if (started()) ShowLabel();
}

void GuideAgainButton::ShowLabel() {
  const progress::CoachMarksSeen seen = Seen(world().engine());
  // Both modes must be due: with only Catch seen, the label still offers the replay.
  const bool due = seen.Due(progress::MatchMode::Catch) && seen.Due(progress::MatchMode::Hide);
  // A missing label is tolerated, unlike a missing Button, which raises an error in Start.
  if (const Handle<Text> label = shell::FindUITool::FindUIComponent<Text>(node(), "Label"))
    label->SetText(due ? "新手引导:下局显示" : "重看新手引导");
}

}  // namespace burrow::frontend
