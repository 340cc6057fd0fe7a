// Records per mode and level: counted match by match, kept across runs, a damaged one zero.
#include "progress/match_records.h"

#include "platform/engine/log.h"
#include "platform/prefs/prefs_store.h"
#include "progress/coach_marks_seen.h"
#include "../prefs/prefs_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace burrow::progress {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(MatchRecordsTest, WonLostWonCountsPerModeAndLevel) {
  testing_prefs::ScratchDir dir;
  {
    // This store closes with the block, so the records checked afterwards come from the file.
    PrefsStore prefs(dir / "prefs.db");
    MatchRecords records(prefs);
    EXPECT_TRUE(records.Add({MatchMode::Catch, Difficulty::Easy, true, 21.5f}).newBest);
    EXPECT_FALSE(records.Add({MatchMode::Catch, Difficulty::Easy, false, 45.0f}).newBest);
    // Slower than the best: counted, no new record.
    EXPECT_FALSE(records.Add({MatchMode::Catch, Difficulty::Easy, true, 30.0f}).newBest);
    // Times are kept in whole hundredths of a second, rounded: 12.345 s becomes the 1235 expected
    // below, not 1234.
    EXPECT_TRUE(records.Add({MatchMode::Catch, Difficulty::Easy, true, 12.345f}).newBest);
    // Hide: a loss lengthens the survival without a badge; the first win sets it.
    EXPECT_FALSE(records.Add({MatchMode::Hide, Difficulty::Hard, false, 25.0f}).newBest);
    EXPECT_TRUE(records.Add({MatchMode::Hide, Difficulty::Hard, true, 45.0f}).newBest);
    // Equalling the best is not beating it, so a repeated 45 s earns no badge.
    EXPECT_FALSE(records.Add({MatchMode::Hide, Difficulty::Hard, true, 45.0f}).newBest);
  }
  PrefsStore prefs(dir / "prefs.db");
  const MatchRecords records(prefs);
  // Four played, three won, best catch 1235, no hiding time. Win, loss, win, win leaves the
  // current and best streaks both at 2; the lost match's 45 s never counts as a catch time.
  EXPECT_EQ(records.Get(MatchMode::Catch, Difficulty::Easy), (MatchRecord{4, 3, 1235, 0, 2, 2}));
  EXPECT_EQ(records.Get(MatchMode::Hide, Difficulty::Hard), (MatchRecord{3, 2, 0, 4500, 2, 2}));
  for (MatchMode mode : kMatchModes)
    for (Difficulty level : kDifficulties) {
      const bool played = (mode == MatchMode::Catch && level == Difficulty::Easy) ||
                          (mode == MatchMode::Hide && level == Difficulty::Hard);
      // The remaining pairs must still be zero, which shows that a match is counted under its own
      // mode and level alone.
      if (!played) {
        EXPECT_EQ(records.Get(mode, level), MatchRecord{});
      }
    }
}

TEST(MatchRecordsTest, AStreakEndsWithALossAndTheBestStays) {
  MatchRecord record;
  // AddMatch needs no store: it takes a record and returns the updated one, fed back in here. The
  // streak runs 1, 2, 3, 0, 1.
  for (bool won : {true, true, true, false, true}) record = AddMatch(record, {MatchMode::Hide, Difficulty::Normal, won, 45}).record;
  EXPECT_EQ(record.streak, 1);
  EXPECT_EQ(record.bestStreak, 3);
  EXPECT_EQ(record.played, 5);
  EXPECT_EQ(record.won, 4);
}

TEST(MatchRecordsTest, ADamagedRecordIsZeroWithOneErrorLine) {
  struct Case {
    const char* what;
    const char* field;
    std::int32_t value;  // -1: a string instead
  };
  // Each case spoils one field of a record holding one won match of 10 s: 9 wins exceed 1 played,
  // 40000 hundredths are 400 s against a limit of 360, and a streak of 2 exceeds the best of 1.
  const Case cases[] = {
      {"won above played", "won", 9},
      {"negative count", "played", -3},
      {"time beyond six minutes", "bestCatch", 40000},
      {"string for a number", "streak", -1},
      {"streak above the best", "streak", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_prefs::ScratchDir dir;
    PrefsStore prefs(dir / "prefs.db");
    {
      MatchRecords records(prefs);
      records.Add({MatchMode::Catch, Difficulty::Normal, true, 10});
      records.Add({MatchMode::Hide, Difficulty::Normal, true, 45});
    }
    const std::string key = RecordKey(MatchMode::Catch, Difficulty::Normal, c.field);
    // With -1 taken as the marker, this table cannot store the integer -1; the negative count uses
    // -3.
    if (c.value == -1)
      prefs.SetString(key, "7");
    else
      prefs.SetInt(key, c.value);
    log::LogCapture capture;
    MatchRecords records(prefs);
    EXPECT_EQ(records.Get(MatchMode::Catch, Difficulty::Normal), MatchRecord{});
    // The neighbouring record is intact and must read back without adding an error line.
    EXPECT_EQ(records.Get(MatchMode::Hide, Difficulty::Normal), (MatchRecord{1, 1, 0, 4500, 1, 1}));
    EXPECT_THAT(capture.Lines(), ElementsAre("[error] record catch.normal has no valid stored value; using 0"));
    // The next match starts the record afresh, whole.
    records.Add({MatchMode::Catch, Difficulty::Normal, false, 45});
    // Played is 1, not 2, and the old 10 s best is gone: nothing of the damaged record is carried
    // into the new one.
    EXPECT_EQ(MatchRecords(prefs).Get(MatchMode::Catch, Difficulty::Normal), (MatchRecord{1, 0, 0, 0, 0, 0}));
  }
  // A field missing from an otherwise stored record.
  testing_prefs::ScratchDir dir;
  PrefsStore prefs(dir / "prefs.db");
  MatchRecords(prefs).Add({MatchMode::Hide, Difficulty::Easy, false, 12});
  // The lost match had stored 0 wins, so only the key's absence tells this record from a valid
  // one; its 12 s are dropped with the rest.
  prefs.DeleteKey(RecordKey(MatchMode::Hide, Difficulty::Easy, "won"));
  log::LogCapture capture;
  EXPECT_EQ(MatchRecords(prefs).Get(MatchMode::Hide, Difficulty::Easy), MatchRecord{});
  EXPECT_THAT(capture.Lines(), ElementsAre("[error] record hide.easy has no valid stored value; using 0"));
}

TEST(MatchRecordsTest, TimesReadAsSecondsOrMinutes) {
  // Zero means no time yet, hence the dash.
  EXPECT_EQ(RecordTimeText(0), "—");
  EXPECT_EQ(RecordTimeText(1234), "12.34 秒");
  // 6530 hundredths are 65.30 s, one minute and 5.30; the seconds are padded to two digits.
  EXPECT_EQ(RecordTimeText(6530), "1:05.30");
}

TEST(CoachMarksSeenTest, DueOncePerModeUntilAskedAgain) {
  testing_prefs::ScratchDir dir;
  PrefsStore prefs(dir / "prefs.db");
  CoachMarksSeen seen(prefs);
  EXPECT_TRUE(seen.Due(MatchMode::Catch));
  EXPECT_TRUE(seen.Due(MatchMode::Hide));
  seen.MarkSeen(MatchMode::Catch);
  // Asked through a new object, so the mark must live in the store and not in the object that set
  // it.
  EXPECT_FALSE(CoachMarksSeen(prefs).Due(MatchMode::Catch));
  EXPECT_TRUE(seen.Due(MatchMode::Hide));
  // Both modes have to be marked before ShowAgain, or Hide being due afterwards would prove
  // nothing.
  seen.MarkSeen(MatchMode::Hide);
  seen.ShowAgain();
  EXPECT_TRUE(seen.Due(MatchMode::Catch));
  EXPECT_TRUE(seen.Due(MatchMode::Hide));
}

}  // namespace
}  // namespace burrow::progress
