// The first-match guide: coach marks over the HUD at the joystick (移动), the swipe area
// (转动视角), the door button (开门) and the mode's own button (变身 in Hide, 提示 in Catch).
// They come in the first match of each mode on a new install (or after the settings panel
// asked for them again) and fade when the opening tip ends (or the match, if sooner). They
// take no touch and never pause: no mark is a ray-cast target and their group does not
// block, so the match beneath plays exactly as it would without them.
#pragma once

#include "platform/engine/component.h"
#include "progress/match_records.h"

namespace burrow {
class PrefsStore;
}

namespace burrow::panels {

class CoachMarks : public Behaviour {
  BURROW_COMPONENT(CoachMarks)
 public:
  static constexpr float kFadeSeconds = 0.5f;

  // Shows the marks under `marks` ("CoachMarks", inactive in the template) for `mode` when
  // `prefs` has them due, and returns them; empty otherwise. `prefs` must outlive them.
  static Handle<CoachMarks> ShowIfDue(burrow::Node& marks, progress::MatchMode mode, PrefsStore& prefs);

  // Marks the guide seen for its mode and fades the marks out; once.
  void End();

 private:
  progress::MatchMode mode_ = progress::MatchMode::Catch;
  PrefsStore* prefs_ = nullptr;
  bool ended_ = false;
};

}  // namespace burrow::panels
