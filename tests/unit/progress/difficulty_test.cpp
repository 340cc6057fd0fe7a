// The difficulty table: 普通 is the match as designed; the other levels change only what the
// content file lists, and a bad file changes nothing.
#include "progress/difficulty.h"

#include "platform/engine/log.h"
#include "platform/prefs/prefs_store.h"
#include "../prefs/prefs_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <sstream>

namespace burrow::progress {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// An added Tuned constant must be listed here too: if only kTunedCount grows, the array still
// compiles, its tail filled with the zero-valued enumerator, and the loops below miss the new one.
constexpr std::array<Tuned, kTunedCount> kAll = {Tuned::SeekerSpeed,   Tuned::SeekerSight, Tuned::SeekerEntry,
                                                 Tuned::StillAlarm,    Tuned::PeriodicAlarm, Tuned::HintCoolDown};
// The constants as the match is designed: the seekers' speeds, the sight, the entry, the two
// alarms, the hint's cool-down; and a few awkward floats.
constexpr std::array<float, 9> kDesigned = {4.5f, 4.2f, 20.0f, 30.0f, 120.0f, 5.0f, 0.1f, 1e-7f, 3.3f};

// A file that cannot be opened gives an empty string, not a failure here; the callers'
// expectations have to notice it.
std::string ShippedTable() {
  std::ifstream file(std::string(BURROW_CONTENT_DIR) + "/Tuning/Difficulty.json");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(DifficultyTableTest, NormalLeavesEveryConstantExactlyAsDesigned) {
  log::LogCapture capture;
  // The shipped table, and one that tries to list 普通 and to change everything.
  const DifficultyTable shipped = DifficultyTable::Parse("Tuning/Difficulty.json", ShippedTable());
  // Checked before the second table is parsed, because that one's normal entry is refused with an
  // error line of its own.
  EXPECT_THAT(capture.Lines(), IsEmpty());
  const DifficultyTable greedy = DifficultyTable::Parse(
      "t.json", R"({"normal": {"seekerSpeed": 2}, "easy": {"seekerSpeed": 3, "seekerSight": 3, "seekerEntry": 3,
                    "stillAlarm": 3, "periodicAlarm": 3, "hintCoolDown": 3}})");
  for (const DifficultyTable* table : {&shipped, &greedy, &static_cast<const DifficultyTable&>(DifficultyTable())})
    for (Tuned constant : kAll)
      for (float designed : kDesigned) {
        SCOPED_TRACE(std::string(TunedName(constant)) + " " + std::to_string(designed));
        // Comparing bits leaves no room for rounding: EXPECT_FLOAT_EQ would accept a neighbouring
        // float.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(table->Apply(Difficulty::Normal, constant, designed)),
                  std::bit_cast<std::uint32_t>(designed));
        EXPECT_EQ(table->Factor(Difficulty::Normal, constant), 1.0f);
      }
}

TEST(DifficultyTableTest, OtherLevelsChangeOnlyWhatTheTableLists) {
  const DifficultyTable table =
      DifficultyTable::Parse("t.json", R"({"about": "x", "easy": {"seekerSpeed": 0.5}, "hard": {"hintCoolDown": 4}})");
  // Factors multiply the designed value: 4.5 × 0.5 = 2.25 here, 5 × 4 = 20 on the next line.
  EXPECT_FLOAT_EQ(table.Apply(Difficulty::Easy, Tuned::SeekerSpeed, 4.5f), 2.25f);
  EXPECT_FLOAT_EQ(table.Apply(Difficulty::Hard, Tuned::HintCoolDown, 5.0f), 20.0f);
  for (Tuned constant : kAll) {
    // Each level skips just its own listed constant, so SeekerSpeed is still checked on hard and
    // HintCoolDown on easy; a factor leaking between levels would show there.
    if (constant != Tuned::SeekerSpeed) {
      EXPECT_EQ(table.Apply(Difficulty::Easy, constant, 20.0f), 20.0f);
    }
    if (constant != Tuned::HintCoolDown) {
      EXPECT_EQ(table.Apply(Difficulty::Hard, constant, 20.0f), 20.0f);
    }
  }
  // The shipped table does make the two levels differ.
  const DifficultyTable shipped = DifficultyTable::Parse("Tuning/Difficulty.json", ShippedTable());
  // Counts the constants each level scales away from 1. One is enough, so the shipped numbers can
  // be retuned without touching this test.
  int easy = 0, hard = 0;
  for (Tuned constant : kAll) {
    easy += shipped.Factor(Difficulty::Easy, constant) != 1.0f;
    hard += shipped.Factor(Difficulty::Hard, constant) != 1.0f;
  }
  EXPECT_GT(easy, 0);
  EXPECT_GT(hard, 0);
}

TEST(DifficultyTableTest, EachBadEntryIsOneErrorLineAndChangesNothing) {
  struct Case {
    const char* text;
    const char* says;
  };
  // From the outside in: text that is no object, names that are no adjustable level (normal
  // included, though it is a Difficulty), an unknown constant, then refused values. A factor must
  // be a number above 0; 11 is too large, while the 4 used for hintCoolDown above is accepted.
  const Case cases[] = {
      {"[1, 2]", "not a JSON object"},
      {"{\"easy\": ", "not a JSON object"},
      {R"({"normal": {"seekerSpeed": 2}})", "/normal is not a level"},
      {R"({"brutal": {"seekerSpeed": 2}})", "/brutal is not a level"},
      {R"({"easy": 3})", "/easy is not a level"},
      {R"({"easy": {"speed": 2}})", "/easy/speed is no known constant"},
      {R"({"easy": {"seekerSpeed": 0}})", "/easy/seekerSpeed"},
      {R"({"easy": {"seekerSpeed": -1}})", "/easy/seekerSpeed"},
      {R"({"easy": {"seekerSpeed": 11}})", "/easy/seekerSpeed"},
      {R"({"easy": {"seekerSpeed": "2"}})", "/easy/seekerSpeed"},
      {R"({"easy": {"seekerSpeed": null}})", "/easy/seekerSpeed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new capture for each case keeps the count of one line from including earlier cases.
    log::LogCapture capture;
    const DifficultyTable table = DifficultyTable::Parse("t.json", c.text);
    // ASSERT, not EXPECT, since the next checks index the first line; a wrong count ends the whole
    // test, later cases included.
    ASSERT_THAT(capture.Lines(), SizeIs(1));
    EXPECT_THAT(capture.Lines()[0], HasSubstr("[error] t.json: "));
    EXPECT_THAT(capture.Lines()[0], HasSubstr(c.says));
    for (Difficulty level : kDifficulties)
      for (Tuned constant : kAll) EXPECT_EQ(table.Factor(level, constant), 1.0f);
  }
}

TEST(DifficultyChoiceTest, KeptInTheStoreWithNormalForNoneOrDamage) {
  testing_prefs::ScratchDir dir;
  PrefsStore prefs(dir / "prefs.db");
  log::LogCapture capture;
  EXPECT_EQ(ChosenDifficulty(prefs), Difficulty::Normal);
  ChooseDifficulty(prefs, Difficulty::Hard);
  // A second store opened on the same file shows that the choice was written out, not just held by
  // the first store.
  EXPECT_EQ(ChosenDifficulty(PrefsStore(dir / "prefs.db")), Difficulty::Hard);
  ChooseDifficulty(prefs, Difficulty::Easy);
  EXPECT_EQ(ChosenDifficulty(prefs), Difficulty::Easy);
  // Covers the very first read as well: a choice never made gives Normal silently, unlike the
  // damaged values below.
  EXPECT_THAT(capture.Lines(), IsEmpty());
  // An integer of the right type that stands for no level.
  prefs.SetInt("Difficulty", 3);
  EXPECT_EQ(ChosenDifficulty(prefs), Difficulty::Normal);
  prefs.SetString("Difficulty", "hard");
  EXPECT_EQ(ChosenDifficulty(prefs), Difficulty::Normal);
  // One line per read: falling back to Normal, stored as 1, is reported for the bad integer and
  // again for the text.
  EXPECT_THAT(capture.Lines(), ElementsAre("[error] setting Difficulty has no valid stored value; using 1",
                                           "[error] setting Difficulty has no valid stored value; using 1"));
}

TEST(DifficultyNamesTest, CommandLineNamesRoundTrip) {
  for (Difficulty level : kDifficulties) EXPECT_EQ(ParseDifficulty(DifficultyName(level)), level);
  // Names are matched with their case, and an unknown one gives nullopt rather than falling back
  // to Normal.
  EXPECT_EQ(ParseDifficulty("Hard"), std::nullopt);
  EXPECT_EQ(DifficultyLabel(Difficulty::Normal), "普通");
}

}  // namespace
}  // namespace burrow::progress
