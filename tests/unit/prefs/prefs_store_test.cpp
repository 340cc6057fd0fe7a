#include "platform/prefs/prefs_store.h"

#include "platform/engine/log.h"
#include "prefs_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace burrow {
namespace {

using testing_prefs::ScratchDir;

class PrefsStoreTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  std::filesystem::path path = dir / "prefs.db";
  log::LogCapture capture;
};

TEST_F(PrefsStoreTest, MissingKeysGiveTheDefault) {
  PrefsStore prefs(path);
  EXPECT_EQ(prefs.GetInt("SelectOnce", 1), 1);
  // Without a default of its own, an integer lookup falls back to 0.
  EXPECT_EQ(prefs.GetInt("NorMCRabbit3Lock"), 0);
  EXPECT_EQ(prefs.GetString("VersionNum", ""), "");
  EXPECT_EQ(prefs.GetString("VersionNum", "Other"), "Other");
  EXPECT_FALSE(prefs.HasKey("SelectOnce"));
  // A store with no changes has nothing left to write, so it counts as saved.
  EXPECT_TRUE(prefs.IsSaved());
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PrefsStoreTest, ValuesSurviveReopening) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  {
    PrefsStore prefs(path);
    prefs.SetInt("SelectOnce", 0);
    prefs.SetInt("NorMCRabbit3Lock", 1);
    // Both ends of the int32 range must pass the range check made when the file is opened.
    prefs.SetInt("low", kMin);
    prefs.SetInt("high", kMax);
    prefs.SetString("VersionNum", "Oppo");
    prefs.SetString("tip", "解锁");
    prefs.SetString("empty", "");
    // The length is given because a string built from the bare literal would end at the zero byte,
    // after "a".
    prefs.SetString("nul", std::string("a\0b", 3));
    prefs.SetInt("gone", 7);
    prefs.DeleteKey("gone");
    EXPECT_TRUE(prefs.IsSaved());
  }
  PrefsStore prefs(path);
  EXPECT_EQ(prefs.GetInt("SelectOnce", 1), 0);
  EXPECT_EQ(prefs.GetInt("NorMCRabbit3Lock", 0), 1);
  EXPECT_EQ(prefs.GetInt("low"), kMin);
  EXPECT_EQ(prefs.GetInt("high"), kMax);
  EXPECT_EQ(prefs.GetString("VersionNum"), "Oppo");
  EXPECT_EQ(prefs.GetString("tip"), "解锁");
  EXPECT_TRUE(prefs.HasKey("empty"));
  EXPECT_EQ(prefs.GetString("empty", "default"), "");  // stored empty is not absent
  EXPECT_EQ(prefs.GetString("nul"), std::string("a\0b", 3));
  EXPECT_FALSE(prefs.HasKey("gone"));
  // The default of -1 tells an absent key from the old 7 and from a stored 0.
  EXPECT_EQ(prefs.GetInt("gone", -1), -1);
  EXPECT_TRUE(capture.Lines().empty());
}

// Batches nest, and only the end of the outermost one writes. Until then the changes, deletions
// included, are visible through this store but not in the file.
TEST_F(PrefsStoreTest, ABatchSavesItsChangesTogetherWhenItEnds) {
  PrefsStore prefs(path);
  prefs.SetInt("before", 1);
  {
    PrefsStore::Batch outer(prefs);
    prefs.SetInt("NorMCRabbit1Lock", 0);
    {
      PrefsStore::Batch inner(prefs);
      prefs.SetString("VersionNum", "Oppo");
      prefs.DeleteKey("before");
    }
    EXPECT_EQ(prefs.GetString("VersionNum"), "Oppo") << "reads see a batch's changes at once";
    EXPECT_FALSE(prefs.IsSaved()) << "the inner batch's end saves nothing while the outer lives";
    // A second store can open and read the file here, so an open batch does not lock others out.
    EXPECT_TRUE(PrefsStore(path).HasKey("before")) << "the file still holds what was before";
    EXPECT_FALSE(PrefsStore(path).HasKey("NorMCRabbit1Lock"));
  }
  // The outer batch has ended, so all three changes are in the file, also those made inside the
  // inner one.
  EXPECT_TRUE(prefs.IsSaved());
  PrefsStore reopened(path);
  EXPECT_FALSE(reopened.HasKey("before"));
  EXPECT_EQ(reopened.GetInt("NorMCRabbit1Lock", 1), 0);
  EXPECT_EQ(reopened.GetString("VersionNum"), "Oppo");
  EXPECT_TRUE(capture.Lines().empty());
}

// A background batch's changes reach the file before any change made after it, and before the
// store closes; the outermost batch says how, whatever the batches inside it say.
TEST_F(PrefsStoreTest, ABackgroundBatchSavesInOrderWithWhatFollows) {
  {
    PrefsStore prefs(path);
    prefs.SetInt("Played", 1);
    {
      PrefsStore::Batch outer(prefs, PrefsStore::Saving::InBackground);
      prefs.SetInt("Played", 2);
      prefs.SetString("Best", "12.5");
      {
        PrefsStore::Batch inner(prefs);
        prefs.SetInt("Won", 1);
      }
      EXPECT_FALSE(prefs.IsSaved()) << "the inner batch's end saves nothing while the outer lives";
    }
    EXPECT_EQ(prefs.GetInt("Played"), 2) << "reads see the changes at once";
    prefs.SetInt("Played", 3);  // after the background save, never under it
    EXPECT_TRUE(prefs.IsSaved());
    {
      PrefsStore::Batch last(prefs, PrefsStore::Saving::InBackground);
      prefs.SetInt("Streak", 4);
    }
  }  // the store's end waits for the last one
  PrefsStore reopened(path);
  EXPECT_EQ(reopened.GetInt("Played"), 3);
  EXPECT_EQ(reopened.GetString("Best"), "12.5");
  EXPECT_EQ(reopened.GetInt("Won"), 1);
  EXPECT_EQ(reopened.GetInt("Streak"), 4);
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PrefsStoreTest, HasAndDeleteSeeTheLatestChange) {
  PrefsStore prefs(path);
  prefs.SetInt("AbNorMCRabbit_Ab3Lock", 1);
  EXPECT_TRUE(prefs.HasKey("AbNorMCRabbit_Ab3Lock"));
  prefs.DeleteKey("AbNorMCRabbit_Ab3Lock");
  EXPECT_FALSE(prefs.HasKey("AbNorMCRabbit_Ab3Lock"));
  EXPECT_EQ(prefs.GetInt("AbNorMCRabbit_Ab3Lock", 0), 0);  // a deleted lock reads as unlocked
  prefs.DeleteKey("never-set");                            // harmless
  prefs.SetInt("AbNorMCRabbit_Ab3Lock", 5);
  EXPECT_EQ(prefs.GetInt("AbNorMCRabbit_Ab3Lock"), 5);
}

// One value per key; a set replaces it whatever its type, and the other getter sees nothing.
TEST_F(PrefsStoreTest, EachKeyHoldsOneValueOfOneType) {
  {
    PrefsStore prefs(path);
    prefs.SetInt("k", 3);
    // A value of the other type counts as missing to this getter, so the default comes back and
    // not "3".
    EXPECT_EQ(prefs.GetString("k", "dflt"), "dflt");
    prefs.SetString("k", "12");
    EXPECT_EQ(prefs.GetInt("k", -1), -1);  // no parsing of text as a number
    EXPECT_EQ(prefs.GetString("k"), "12");
    EXPECT_TRUE(prefs.HasKey("k"));
    // Paired with the text "12" under the other key, to show that the file tells the two apart.
    prefs.SetInt("n", 12);
  }
  PrefsStore prefs(path);  // and the type survives the file: "12" stays text, 12 an integer
  EXPECT_EQ(prefs.GetString("k"), "12");
  EXPECT_EQ(prefs.GetInt("k", -1), -1);
  EXPECT_EQ(prefs.GetInt("n"), 12);
  EXPECT_EQ(prefs.GetString("n", "x"), "x");
}

// Keys are data: whatever they contain, they never change what the statements do.
TEST_F(PrefsStoreTest, KeysThatLookLikeSqlAreJustKeys) {
  // Quotes, a comment mark, a parameter mark, wildcards, a line break and the empty key: each
  // would go wrong if keys were pasted into the SQL text.
  const std::string keys[] = {
      "x'); DROP TABLE prefs; --", "' OR '1'='1", "\"prefs\"", "?1", "", "key with spaces", "%_*", "a\nb",
  };
  {
    PrefsStore prefs(path);
    int i = 0;
    // Each key gets its position as value, 1 to 8, so a mixed-up key shows as a wrong number.
    for (const auto& key : keys) prefs.SetInt(key, ++i);
    // Pasted into a WHERE clause, this key would match each row and delete them all.
    prefs.DeleteKey("' OR '1'='1");
  }
  PrefsStore prefs(path);
  int i = 0;
  for (const auto& key : keys) {
    // Counts the deleted key too, so that the third key is still compared with 3.
    ++i;
    if (key == "' OR '1'='1") {
      EXPECT_FALSE(prefs.HasKey(key));
    } else {
      EXPECT_EQ(prefs.GetInt(key, -1), i) << key;
    }
  }
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PrefsStoreTest, CreatesMissingDirectories) {
  // Neither "a" nor "burrow" exists yet, so more than one level has to be made.
  std::filesystem::path nested = dir.path() / "a" / "burrow" / "prefs.db";
  { PrefsStore(nested).SetString("VersionNum", "Vivo"); }
  EXPECT_EQ(PrefsStore(nested).GetString("VersionNum"), "Vivo");
}

// A store made in a run that ends cleanly leaves only its own file behind.
TEST_F(PrefsStoreTest, LeavesOneFileAtRest) {
  { PrefsStore(path).SetInt("SelectOnce", 0); }
  // SQLite may keep journal files next to the database while it is open; they must be gone once
  // the store is closed.
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.db"});
}

}  // namespace
}  // namespace burrow
