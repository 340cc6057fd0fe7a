// The player's records, per mode and difficulty: matches played and won, the shortest catch
// (Catch), the longest survival (Hide), the current and the best run of wins.
//
// Kept in the preferences store under "Record.<mode>.<level>.<field>", times in hundredths of
// a second. A finished match rewrites its whole record in one store transaction, so a kill
// leaves the record before the match or after it, never a mix. A stored record that does not
// hold together (a field missing, out of range, won above played, a streak above the wins)
// counts as zero, with one error line when it is read.
#pragma once

#include "progress/difficulty.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace burrow {
class PrefsStore;
}

namespace burrow::progress {

enum class MatchMode : std::int32_t { Catch = 0, Hide = 1 };
inline constexpr std::array<MatchMode, 2> kMatchModes = {MatchMode::Catch, MatchMode::Hide};
std::string_view MatchModeName(MatchMode mode);   // "catch", "hide"
std::string_view MatchModeLabel(MatchMode mode);  // "抓捕", "躲藏"

struct MatchRecord {
  std::int32_t played = 0;
  std::int32_t won = 0;
  std::int32_t bestCatch = 0;        // hundredths of a second; 0: no catch yet
  std::int32_t longestSurvival = 0;  // hundredths of a second; 0: no Hide match yet
  std::int32_t streak = 0;
  std::int32_t bestStreak = 0;

  bool operator==(const MatchRecord&) const = default;
};

struct FinishedMatch {
  MatchMode mode = MatchMode::Catch;
  Difficulty level = Difficulty::Normal;
  bool won = false;
  float seconds = 0;  // from the start to the catch (Catch) or to the end (Hide)
};

// The record after `match`, and whether it set a new best time (a faster catch, a longer
// survival) on a win.
struct RecordUpdate {
  MatchRecord record;
  bool newBest = false;
};
RecordUpdate AddMatch(const MatchRecord& before, const FinishedMatch& match);

class MatchRecords {
 public:
  // Reads every record once; the store must outlive this object.
  explicit MatchRecords(PrefsStore& prefs);

  const MatchRecord& Get(MatchMode mode, Difficulty level) const;
  // Counts the match and writes its record in one transaction.
  RecordUpdate Add(const FinishedMatch& match);

 private:
  static std::size_t Index(MatchMode mode, Difficulty level) {
    return static_cast<std::size_t>(mode) * 3 + static_cast<std::size_t>(level);
  }
  MatchRecord Read(MatchMode mode, Difficulty level) const;
  void Write(MatchMode mode, Difficulty level, const MatchRecord& record);

  PrefsStore& prefs_;
  std::array<MatchRecord, 6> records_{};
};

// "Record.catch.easy.played" and the like.
std::string RecordKey(MatchMode mode, Difficulty level, std::string_view field);

// "1:05.30", "12.34 s": how a record's time reads on the panels; "—" for none.
std::string RecordTimeText(std::int32_t hundredths);

}  // namespace burrow::progress
