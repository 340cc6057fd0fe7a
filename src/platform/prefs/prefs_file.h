// The SQLite file behind a PrefsStore: checks and loads it, sets aside one that is not a
// readable store, and writes batches of changes in single transactions.
#pragma once

#include "platform/prefs/prefs_value.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace burrow {

class PrefsFile {
 public:
  // Loads every value into `values`. Null when the store has to run in memory; the reason
  // has been logged. A bad file is set aside (and logged) and a fresh one used instead.
  static std::unique_ptr<PrefsFile> Open(const std::filesystem::path& path, PrefsValues& values);
  ~PrefsFile();
  PrefsFile(const PrefsFile&) = delete;
  PrefsFile& operator=(const PrefsFile&) = delete;

  // All of `changes` in one durable transaction, or none of them; `reason` says why not.
  bool Write(const PrefsChanges& changes, std::string& reason);

 private:
  struct Problem;
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  PrefsFile() = default;
  Problem Load(const std::filesystem::path& path, PrefsValues& values);
  Problem CheckIntegrity();
  Problem CheckSchema(bool& empty);
  Problem ReadAll(PrefsValues& values);
  Problem Prepare(const char* sql, Statement& statement);
  Problem Exec(const char* sql);
  Problem Failure(int code) const;

  std::unique_ptr<sqlite3, CloseDatabase> db_;
  Statement put_;
  Statement erase_;
};

// What a committed write needs beyond SQLite's own sync to outlive the process: nothing on a
// disk; in the browser the folder lives in memory and is copied to IndexedDB.
void PersistCommittedWrite();

// Whether a write may run on a thread other than the main one: on a disk, yes; in the browser
// a worker's file calls are answered by the main thread, which would be waiting for it.
bool WritesOffTheMainThread();

}  // namespace burrow
