// What the store does when its file is damaged, not ours, or cannot be written.
#include "platform/engine/log.h"
#include "platform/prefs/prefs_store.h"
#include "prefs_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace burrow {
namespace {

namespace fs = std::filesystem;
using testing_prefs::AsOrdinaryUser;
using testing_prefs::ReadBytes;
using testing_prefs::ScratchDir;
using testing_prefs::WriteBytes;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

// Changes a database file behind the store's back. The message SQLite allocates has to go back
// through sqlite3_free, which accepts null when the statement succeeded.
void ExecSql(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// A real store spread over many pages, so that cutting it loses pages the header promises.
void MakeLargeStore(const fs::path& path) {
  // Holds about 60,000 bytes of text. The store closes when the function returns, so callers cut a
  // file it no longer has open.
  PrefsStore prefs(path);
  for (int i = 0; i < 200; ++i) prefs.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
}

void Truncate(const fs::path& path, std::uintmax_t size) { fs::resize_file(path, size); }

std::vector<std::string> SetAsideFiles(const ScratchDir& dir) {
  std::vector<std::string> found;
  for (const auto& name : dir.Entries())
    if (name.rfind("prefs.db.corrupt-", 0) == 0) found.push_back(name);
  return found;
}

std::string SetAsideLine(const fs::path& path, const std::string& reason, const fs::path& aside) {
  return "[error] prefs: " + path.string() + " is unreadable (" + reason + "); set aside as " + aside.string() +
         ", starting a fresh store";
}

// One kind of bad file: make builds it at the given path, reason is the text the log must put in
// brackets, and name becomes part of the test's name.
struct BadFileCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* reason;
};

class PrefsBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(PrefsBadFileTest, IsSetAsideAndAFreshStoreStarts) {
  // Keeps the expected error lines off the console; the capture still receives them.
  log::SetConsoleEnabled(false);
  ScratchDir dir;
  fs::path path = dir / "prefs.db";
  GetParam().make(path);
  // Read before the store opens, since opening moves the file away.
  std::string original = ReadBytes(path);

  // Started after make, which opens stores of its own in several cases, so that just the reopening
  // is recorded.
  log::LogCapture capture;
  {
    PrefsStore prefs(path);
    std::vector<std::string> aside = SetAsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_THAT(aside[0], MatchesRegex(R"(prefs\.db\.corrupt-[0-9]{8}-[0-9]{6})"));
    EXPECT_THAT(capture.Lines(), ElementsAre(SetAsideLine(path, GetParam().reason, dir.path() / aside[0])));
    EXPECT_EQ(ReadBytes(dir.path() / aside[0]), original);  // kept intact for a person to look at

    EXPECT_FALSE(prefs.HasKey("key1"));
    // Zero differs from the fallback of 1 used after reopening, so reading 0 there proves the
    // value came from the file.
    prefs.SetInt("SelectOnce", 0);
    EXPECT_TRUE(prefs.IsSaved());
  }
  capture.Clear();
  // Reopening must also be silent: the fresh store has to pass the checks that its predecessor
  // failed.
  EXPECT_EQ(PrefsStore(path).GetInt("SelectOnce", 1), 0);
  EXPECT_TRUE(capture.Lines().empty());
  log::SetConsoleEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsBadFileTest,
    ::testing::Values(
        BadFileCase{"Garbage",
                    [](const fs::path& p) {
                      std::string bytes;
                      // A fixed pattern, the same on each run. It starts with bytes 0 and 138
                      // (7919 % 251), not with the text that opens an SQLite file.
                      for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919) % 251);
                      WriteBytes(p, bytes);
                    },
                    "file is not a database"},
        BadFileCase{"TruncatedStore",
                    [](const fs::path& p) {
                      MakeLargeStore(p);
                      Truncate(p, fs::file_size(p) / 2);
                    },
                    "database disk image is malformed"},
        BadFileCase{"OnlyTheHeaderLeft",
                    [](const fs::path& p) {
                      MakeLargeStore(p);
                      // SQLite's header is exactly 100 bytes, so the file still counts as a
                      // database but has no page content; hence "malformed", where the garbage is
                      // no database at all.
                      Truncate(p, 100);
                    },
                    "database disk image is malformed"},
        BadFileCase{"AnotherProgramsDatabase",
                    [](const fs::path& p) { ExecSql(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
                    "not a preferences store"},
        BadFileCase{"StoreWithAnExtraTrigger",
                    [](const fs::path& p) {
                      PrefsStore(p).SetInt("key1", 1);
                      // The table itself is right and SQLite can read the file, yet this trigger
                      // would wipe the preferences on an insert. Being readable is therefore not
                      // enough: an extra schema object disqualifies the file.
                      ExecSql(p, "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
                    },
                    "not a preferences store"},
        BadFileCase{"ValueOfAnotherType",
                    [](const fs::path& p) {
                      PrefsStore(p).SetInt("key1", 1);
                      // key1 stays valid: one entry of a wrong type is enough to reject the whole
                      // file.
                      ExecSql(p, "INSERT INTO prefs VALUES('key2', 1.5)");
                    },
                    "entry that is neither integer nor text"},
        BadFileCase{"IntegerOutOfRange",
                    [](const fs::path& p) {
                      PrefsStore(p).SetInt("key1", 1);
                      // 2^32 fits SQLite's 64-bit integers but not the store's 32-bit ones;
                      // cutting it down would quietly yield 0.
                      ExecSql(p, "UPDATE prefs SET value = 4294967296");
                    },
                    "integer entry out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two bad files within the same second must not overwrite the first one set aside.
TEST(PrefsSetAsideTest, NeverOverwritesAnEarlierOne) {
  log::SetConsoleEnabled(false);
  ScratchDir dir;
  fs::path path = dir / "prefs.db";
  // The stamp in the name goes down to seconds, so quick rounds compete for one name. Each store
  // sets its file aside on opening and closes before the next round overwrites the path.
  for (char fill : {'1', '2', '3'}) {
    WriteBytes(path, std::string(1024, fill));
    PrefsStore prefs(path);
  }
  std::vector<std::string> aside = SetAsideFiles(dir);
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> contents;
  for (const auto& name : aside) contents.push_back(ReadBytes(dir.path() / name).substr(0, 1));
  std::sort(contents.begin(), contents.end());
  EXPECT_THAT(contents, ElementsAre("1", "2", "3"));
  log::SetConsoleEnabled(true);
}

class PrefsUnwritableTest : public ::testing::Test {
 protected:
  void SetUp() override { log::SetConsoleEnabled(false); }
  void TearDown() override { log::SetConsoleEnabled(true); }
  // Mode 0555 lets the directory be listed and entered, but an ordinary user can create, rename or
  // remove nothing in it.
  void MakeReadOnly() { fs::permissions(dir.path(), fs::perms(0555)); }
  // A store with one value in a directory that then turns read-only; the file stays writable.
  void MakeStoreThenReadOnly() {
    { PrefsStore(path).SetInt("SelectOnce", 0); }
    // Open to everyone, so the later refusal comes from the directory alone: SQLite needs to
    // create its journal beside the database before it can change it.
    fs::permissions(path, fs::perms(0666));
    MakeReadOnly();
  }

  // Declared before path, which is built from it, and so destroyed last.
  ScratchDir dir;
  fs::path path = dir / "prefs.db";
  log::LogCapture capture;
};

// Nothing can be created there: the run goes on with values in memory.
TEST_F(PrefsUnwritableTest, ReadOnlyDirectoryRunsInMemory) {
  struct Case {
    fs::path path;
    std::string line;
  };
  // The second path also lacks its parent folder, so it fails a step earlier, at creating that
  // folder, and logs a different line.
  const Case cases[] = {
      {dir / "prefs.db", "[error] prefs: cannot open " + (dir / "prefs.db").string() +
                             " (Permission denied); keeping preferences in memory only"},
      {dir.path() / "burrow" / "prefs.db", "[error] prefs: cannot create " + (dir / "burrow").string() +
                                               " (Permission denied); keeping preferences in memory only"},
  };
  MakeReadOnly();
  // Taken on after the chmod: root is not held back by permission bits, and an ordinary user may
  // not change the mode of a directory it does not own.
  AsOrdinaryUser user;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    capture.Clear();
    PrefsStore prefs(c.path);
    EXPECT_THAT(capture.Lines(), ElementsAre(c.line));
    prefs.SetInt("NorMCRabbit3Lock", 0);
    prefs.SetString("VersionNum", "Vivo");
    EXPECT_EQ(prefs.GetInt("NorMCRabbit3Lock", 1), 0);
    EXPECT_EQ(prefs.GetString("VersionNum"), "Vivo");
    prefs.DeleteKey("VersionNum");
    EXPECT_FALSE(prefs.HasKey("VersionNum"));
    EXPECT_FALSE(prefs.IsSaved());
    EXPECT_EQ(capture.Lines().size(), 1u);  // one line for the run, not one per write
  }
  EXPECT_TRUE(dir.Entries().empty());
}

// An existing store in a directory that turned read-only still reads; writes fail with one
// error line, stay visible in memory, and reach the file once it can be written again.
TEST_F(PrefsUnwritableTest, FailedWritesStayInMemoryAndCatchUpLater) {
  MakeStoreThenReadOnly();
  // Optional so the test can drop the ordinary user for the chmod further down and then take it on
  // again.
  std::optional<AsOrdinaryUser> user(std::in_place);
  PrefsStore prefs(path);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_EQ(prefs.GetInt("SelectOnce", 1), 0);

  prefs.SetInt("NorMCRabbit3Lock", 0);
  prefs.SetString("VersionNum", "Oppo");
  EXPECT_THAT(capture.Lines(),
              ElementsAre("[error] prefs: cannot save to " + path.string() +
                          " (attempt to write a readonly database); keeping changes in memory"));
  EXPECT_EQ(prefs.GetInt("NorMCRabbit3Lock", 1), 0);
  EXPECT_EQ(prefs.GetString("VersionNum"), "Oppo");
  EXPECT_FALSE(prefs.IsSaved());

  user.reset();
  fs::permissions(dir.path(), fs::perms(0777));
  user.emplace();
  capture.Clear();
  // Writes the value the file already holds, yet it must still trigger the save that carries the
  // two pending keys along.
  prefs.SetInt("SelectOnce", 0);
  EXPECT_THAT(capture.Lines(), ElementsAre("[info] prefs: saving to " + path.string() + " again"));
  EXPECT_TRUE(prefs.IsSaved());

  PrefsStore reopened(path);
  EXPECT_EQ(reopened.GetInt("NorMCRabbit3Lock", 1), 0);
  EXPECT_EQ(reopened.GetString("VersionNum"), "Oppo");
}

// A background save that fails says so once, from its own thread, and the next save takes its
// changes along.
TEST_F(PrefsUnwritableTest, AFailedBackgroundSaveIsCaughtUpByTheNext) {
  MakeStoreThenReadOnly();
  std::optional<AsOrdinaryUser> user(std::in_place);
  PrefsStore prefs(path);
  {
    PrefsStore::Batch batch(prefs, PrefsStore::Saving::InBackground);
    prefs.SetInt("Record.hide.normal.played", 1);
  }
  EXPECT_FALSE(prefs.IsSaved());
  EXPECT_THAT(capture.Lines(),
              ElementsAre("[error] prefs: cannot save to " + path.string() +
                          " (attempt to write a readonly database); keeping changes in memory"));
  EXPECT_EQ(prefs.GetInt("Record.hide.normal.played"), 1);

  user.reset();
  fs::permissions(dir.path(), fs::perms(0777));
  user.emplace();
  prefs.SetInt("SelectOnce", 1);
  EXPECT_TRUE(prefs.IsSaved());
  // A second store on the same path shows what reached the file, not what the first one holds in
  // memory.
  EXPECT_EQ(PrefsStore(path).GetInt("Record.hide.normal.played"), 1);
}

// Only a regular file is ever set aside: a folder, a pipe or a link at the path is the user's.
TEST_F(PrefsUnwritableTest, WhatIsNoRegularFileIsLeftAloneAndTheStoreRunsInMemory) {
  const fs::path folder = dir / "Documents";
  fs::create_directory(folder);
  WriteBytes(folder / "thesis.txt", "mine");
  // Opening a pipe for reading blocks until a writer turns up, so a store that did not check the
  // file type first could hang here.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_directory_symlink(folder, dir / "folder-link");
  WriteBytes(dir / "garbage", std::string(1024, 'x'));
  fs::create_symlink(dir / "garbage", dir / "garbage-link");
  const auto before = dir.Entries();

  struct Case {
    fs::path path;
    std::string line;
  };
  const auto inMemory = [](const fs::path& p) {
    return "[error] prefs: cannot open " + p.string() + " (not a regular file); keeping preferences in memory only";
  };
  // The last link leads to a regular file, so the store gets as far as finding the contents bad;
  // it is the setting aside that is refused, because the path itself is a link. The other three
  // are turned away at opening.
  const Case cases[] = {
      {folder, inMemory(folder)},
      {dir / "pipe", inMemory(dir / "pipe")},
      {dir / "folder-link", inMemory(dir / "folder-link")},
      {dir / "garbage-link", "[error] prefs: " + (dir / "garbage-link").string() +
                                 " is unreadable (file is not a database) and cannot be set aside (not a regular "
                                 "file); keeping preferences in memory only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    capture.Clear();
    PrefsStore prefs(c.path);
    EXPECT_THAT(capture.Lines(), ElementsAre(c.line));
    prefs.SetInt("SelectOnce", 0);
    EXPECT_EQ(prefs.GetInt("SelectOnce", 1), 0);
    EXPECT_FALSE(prefs.IsSaved());
  }
  // Equal names show that nothing was moved or added here; the contents are compared separately
  // because names would not reveal an overwrite.
  EXPECT_EQ(dir.Entries(), before);
  EXPECT_EQ(ReadBytes(folder / "thesis.txt"), "mine");
  EXPECT_EQ(ReadBytes(dir / "garbage"), std::string(1024, 'x'));
}

// A file the game may not even read is set aside like a damaged one.
TEST_F(PrefsUnwritableTest, UnreadableFileIsSetAside) {
  { PrefsStore(path).SetInt("SelectOnce", 0); }
  fs::permissions(path, fs::perms::none);
  // Renaming needs rights on the directory, not on the file, so an ordinary user can move a file
  // it cannot read and create a new one in its place.
  fs::permissions(dir.path(), fs::perms(0777));
  AsOrdinaryUser user;
  PrefsStore prefs(path);
  std::vector<std::string> aside = SetAsideFiles(dir);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_THAT(capture.Lines(), ElementsAre(SetAsideLine(path, "unable to open database file: Permission denied",
                                                        dir.path() / aside[0])));
  prefs.SetInt("SelectOnce", 0);
  EXPECT_TRUE(prefs.IsSaved());
}

}  // namespace
}  // namespace burrow
