#include "progress/coach_marks_seen.h"

#include "platform/prefs/prefs_store.h"

#include <string>

namespace burrow::progress {
namespace {

std::string Key(MatchMode mode) { return "CoachSeen." + std::string(MatchModeName(mode)); }

}  // namespace

// Anything but a stored 1 (absent, damaged) shows the guide: seeing it once more costs nothing.
bool CoachMarksSeen::Due(MatchMode mode) const { return prefs_.GetInt(Key(mode), 0) != 1; }

void CoachMarksSeen::MarkSeen(MatchMode mode) { prefs_.SetInt(Key(mode), 1); }

void CoachMarksSeen::ShowAgain() {
  PrefsStore::Batch batch(prefs_);
  for (MatchMode mode : kMatchModes) prefs_.DeleteKey(Key(mode));
}

}  // namespace burrow::progress
