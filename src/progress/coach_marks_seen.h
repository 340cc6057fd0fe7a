// Whether the first-match guide has been shown in each mode. A new install shows it in the
// first match of each mode; the settings panel can ask for it again in the next match of both.
#pragma once

#include "progress/match_records.h"

namespace burrow {
class PrefsStore;
}

namespace burrow::progress {

class CoachMarksSeen {
 public:
  explicit CoachMarksSeen(PrefsStore& prefs) : prefs_(prefs) {}

  bool Due(MatchMode mode) const;
  void MarkSeen(MatchMode mode);
  void ShowAgain();

 private:
  PrefsStore& prefs_;
};

}  // namespace burrow::progress
