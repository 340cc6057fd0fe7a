/*
 * Shows the first-match marks when they are due for a mode, and later records them as seen and
 * fades them out. ShowIfDue puts the component on the marks' node and gives it the mode and store
 * that End needs.
 */
#include "panels/coach_marks.h"

#include "platform/engine/node.h"
#include "platform/prefs/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "progress/coach_marks_seen.h"

namespace burrow::panels {
namespace {

void ShowChild(burrow::Node& marks, std::string_view name, bool show) {
  if (const Handle<burrow::Node> mark = marks.FindChild(name)) mark->SetActive(show);
}

}  // namespace

Handle<CoachMarks> CoachMarks::ShowIfDue(burrow::Node& marks, progress::MatchMode mode, PrefsStore& prefs) {
  if (!progress::CoachMarksSeen(prefs).Due(mode)) return {};
  const bool hide = mode == progress::MatchMode::Hide;
  // Of these two marks just one shows: Hide gets CoachBecome, any other mode CoachHint.
  ShowChild(marks, "CoachBecome", hide);
  ShowChild(marks, "CoachHint", !hide);
  marks.SetActive(true);
  CoachMarks& guide = marks.AddComponent<CoachMarks>();
  guide.mode_ = mode;
  guide.prefs_ = &prefs;
  return Handle<CoachMarks>(&guide);
}

void CoachMarks::End() {
  if (ended_) return;
  ended_ = true;
  if (prefs_) {
    // The guide ends mid-match: the store syncs on its own thread, not in this frame.
    PrefsStore::Batch saving(*prefs_, PrefsStore::Saving::InBackground);
    progress::CoachMarksSeen(*prefs_).MarkSeen(mode_);
  }
  // The fade's callback holds a handle and tests it, since the node may be gone half a second
  // later.
  const Handle<burrow::Node> marks(&node());
  const Handle<CanvasGroup> group = node().GetComponent<CanvasGroup>();
  if (!group) return node().SetActive(false);
  tween::Fade(*group, 0.0f, kFadeSeconds, [marks] {
    if (marks) marks->SetActive(false);
  });
}

}  // namespace burrow::panels
