#include "panels/coach_marks.h"

#include "battle/battle_facade.h"
#include "battle/char_system.h"
#include "player/i_main_char.h"
#include "platform/engine/engine.h"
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

void CoachMarks::ShowIfDue(burrow::Node& marks, progress::MatchMode mode) {
  PrefsStore* prefs = Engine::Current().TryService<PrefsStore>();
  if (!prefs || !progress::CoachMarksSeen(*prefs).Due(mode)) return;
  const bool hide = mode == progress::MatchMode::Hide;
  ShowChild(marks, "CoachBecome", hide);
  ShowChild(marks, "CoachHint", !hide);
  marks.SetActive(true);
  marks.AddComponent<CoachMarks>().mode = mode;
}

void CoachMarks::Update() {
  if (fading_) return;
  const battle::BattleFacade& battle = battle::BattleFacade::GetInstance();
  if (!battle.CharSystem) return;
  // A match may end inside the opening tip (the seeker enters early at 困难).
  const bool ended = battle.CharSystem->MainChar && battle.CharSystem->MainChar->Outcome.ended();
  if (!battle.CharSystem->IsShowTip && !ended) return;
  fading_ = true;
  if (PrefsStore* prefs = Engine::Current().TryService<PrefsStore>()) progress::CoachMarksSeen(*prefs).MarkSeen(mode);
  const Handle<burrow::Node> marks(&node());
  if (const Handle<CanvasGroup> group = node().GetComponent<CanvasGroup>())
    tween::Fade(*group, 0.0f, kFadeSeconds, [marks] {
      if (marks) marks->SetActive(false);
    });
  else
    node().SetActive(false);
}

}  // namespace burrow::panels
