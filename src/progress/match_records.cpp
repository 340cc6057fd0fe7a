/*
 * Turns finished matches into stored totals and best times. AddMatch computes the next record from
 * the previous one without touching any state; the class caches one record per mode and level,
 * filled by its constructor, so Get never goes to the store. Add runs AddMatch on the cached
 * record and passes the result to Write, which updates cache and store. Read and Write walk the
 * same field table, so they agree on the keys.
 */
#include "progress/match_records.h"

#include "platform/engine/log.h"
#include "platform/prefs/prefs_store.h"
#include "progress/stored_int.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace burrow::progress {
namespace {

// Six minutes: far beyond any match, short of anything a damaged file might hold.
constexpr std::int32_t kMaxTime = 60 * 6 * 100;
// One below the type's maximum, so adding 1 to a count at the cap cannot overflow before std::min
// clamps it.
constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max() - 1;

struct Field {
  std::string_view name;
  std::int32_t MatchRecord::*member;
  std::int32_t max;
};
// These names become part of the stored keys: after renaming one, records saved earlier read as
// incomplete and start again from zero.
constexpr std::array<Field, 6> kFields = {{
    {"played", &MatchRecord::played, kMaxCount},
    {"won", &MatchRecord::won, kMaxCount},
    {"bestCatch", &MatchRecord::bestCatch, kMaxTime},
    {"longestSurvival", &MatchRecord::longestSurvival, kMaxTime},
    {"streak", &MatchRecord::streak, kMaxCount},
    {"bestStreak", &MatchRecord::bestStreak, kMaxCount},
}};

bool HoldsTogether(const MatchRecord& r) {
  return r.won <= r.played && r.streak <= r.bestStreak && r.bestStreak <= r.won;
}

// NaN, infinite and negative times become 0. The clamp comes before the cast because converting an
// out-of-range float to an integer is undefined.
std::int32_t Hundredths(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) return 0;
  return static_cast<std::int32_t>(std::min(std::round(seconds * 100.0f), static_cast<float>(kMaxTime)));
}

}  // namespace

std::string_view MatchModeName(MatchMode mode) { return mode == MatchMode::Catch ? "catch" : "hide"; }
std::string_view MatchModeLabel(MatchMode mode) { return mode == MatchMode::Catch ? "抓捕" : "躲藏"; }

std::string RecordKey(MatchMode mode, Difficulty level, std::string_view field) {
  return fmt::format("Record.{}.{}.{}", MatchModeName(mode), DifficultyName(level), field);
}

// 6530 splits into 1 minute and a rest of 530, giving "1:05.30"; 1234 has no full minute and gives
// "12.34 秒".
std::string RecordTimeText(std::int32_t hundredths) {
  if (hundredths <= 0) return "—";
  const std::int32_t minutes = hundredths / 6000;
  const std::int32_t rest = hundredths % 6000;
  if (minutes == 0) return fmt::format("{}.{:02} 秒", rest / 100, rest % 100);
  return fmt::format("{}:{:02}.{:02}", minutes, rest / 100, rest % 100);
}

RecordUpdate AddMatch(const MatchRecord& before, const FinishedMatch& match) {
  RecordUpdate update{before, false};
  MatchRecord& r = update.record;
  const std::int32_t time = Hundredths(match.seconds);
  r.played = std::min(r.played + 1, kMaxCount);
  if (match.won) {
    r.won = std::min(r.won + 1, kMaxCount);
    r.streak = std::min(r.streak + 1, kMaxCount);
    r.bestStreak = std::max(r.bestStreak, r.streak);
  } else {
    r.streak = 0;
  }
  // A time of 0 is refused because 0 in bestCatch means no catch yet.
  if (match.mode == MatchMode::Catch && match.won && time > 0 && (r.bestCatch == 0 || time < r.bestCatch)) {
    r.bestCatch = time;
    update.newBest = true;
  }
  // A lost Hide match still raises the stored time but is not announced: losing at 4000 over 3000
  // stores 4000 with newBest false.
  if (match.mode == MatchMode::Hide && time > r.longestSurvival) {
    r.longestSurvival = time;
    update.newBest = match.won;
  }
  return update;
}

MatchRecords::MatchRecords(PrefsStore& prefs) : prefs_(prefs) {
  for (MatchMode mode : kMatchModes)
    for (Difficulty level : kDifficulties) records_[Index(mode, level)] = Read(mode, level);
}

const MatchRecord& MatchRecords::Get(MatchMode mode, Difficulty level) const { return records_[Index(mode, level)]; }

RecordUpdate MatchRecords::Add(const FinishedMatch& match) {
  const RecordUpdate update = AddMatch(Get(match.mode, match.level), match);
  Write(match.mode, match.level, update.record);
  return update;
}

MatchRecord MatchRecords::Read(MatchMode mode, Difficulty level) const {
  MatchRecord record;
  int present = 0;
  bool valid = true;
  for (const Field& field : kFields) {
    const StoredInt stored = ReadStoredInt(prefs_, RecordKey(mode, level, field.name), 0, field.max);
    // An absent field comes back as valid, so only this count reveals a gap: 0 is a fresh record,
    // 1 to 5 a damaged one.
    present += stored.present;
    valid = valid && stored.valid;
    record.*field.member = stored.value;
  }
  if (present == 0) return {};
  if (present == static_cast<int>(kFields.size()) && valid && HoldsTogether(record)) return record;
  log::Error("record {}.{} has no valid stored value; using 0", MatchModeName(mode), DifficultyName(level));
  return {};
}

void MatchRecords::Write(MatchMode mode, Difficulty level, const MatchRecord& record) {
  records_[Index(mode, level)] = record;
  PrefsStore::Batch batch(prefs_);
  for (const Field& field : kFields) prefs_.SetInt(RecordKey(mode, level, field.name), record.*field.member);
}

}  // namespace burrow::progress
