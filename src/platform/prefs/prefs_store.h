// The game's preferences store: 32-bit integers and strings by key, kept in one SQLite file.
//
//   PrefsStore prefs(DefaultPrefsPath());          // or the path given by --prefs
//   if (prefs.GetInt("SelectOnce", 1) == 1) prefs.SetInt("SelectOnce", 0);
//   std::string channel = prefs.GetString("VersionNum", "");
//
// Rules:
// - One value per key, and the value carries its type. Setting a key replaces whatever it
//   held, of either type. GetInt on a key that holds a string (and GetString on one that
//   holds an integer) returns the default; HasKey is true for either type.
// - Reads come from an in-memory copy loaded when the store opens; they never touch the file.
// - Each Set/Delete is one atomic transaction, synced to disk before it returns; inside a
//   Batch the changes wait and go to disk together, in one transaction, as the batch ends. A
//   batch made `Saving::InBackground` is synced on a thread of the store's own instead, so the
//   caller does not wait for the disk; the store's next change, IsSaved and its end wait for
//   that save first, so changes still reach the file in order. Reads never wait.
// - Failures never reach the caller; each is one error line in the log:
//   * a file that is not a readable store of ours (corrupt, truncated, another program's
//     database, unopenable) is renamed to "<file>.corrupt-<UTC time>" and a fresh store
//     starts in its place;
//   * when the file cannot be used at all (read-only directory, no such directory can be
//     made, locked by another process), the store runs in memory for this run;
//   * when a write fails (full disk, read-only file), the value stays in memory, reads see
//     it, and every later write retries the unsaved changes too.
// - Keys reach SQLite only as bound parameters.
// - Main thread only (the background save is the store's own); one process owns the file
//   (changes made by another are not seen).
#pragma once

#include "platform/prefs/prefs_value.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace burrow {

class PrefsFile;

// "$XDG_DATA_HOME/burrow/prefs.db", or "~/.local/share/burrow/prefs.db" when XDG_DATA_HOME
// is unset, empty or relative. With no home directory at all, "prefs.db" in the working
// directory.
std::filesystem::path DefaultPrefsPath();

class PrefsStore {
 public:
  // Opens (or creates, with its directories) the store at `path`.
  explicit PrefsStore(std::filesystem::path path);
  ~PrefsStore();  // after the background save, if one is under way
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  std::int32_t GetInt(std::string_view key, std::int32_t default_value = 0) const;
  std::string GetString(std::string_view key, std::string_view default_value = {}) const;
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);

  // Changes made while a Batch lives are saved together when the outermost one ends: a burst
  // of sets (a first launch's table) costs one sync instead of one each, and lands whole or
  // not at all. Reads see the changes at once, as always. The outermost batch says how its
  // changes are saved.
  enum class Saving { Now, InBackground };
  class Batch {
   public:
    explicit Batch(PrefsStore& store, Saving saving = Saving::Now) : store_(store) { store_.BeginBatch(saving); }
    ~Batch() { store_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    PrefsStore& store_;
  };

  // True when every change so far is on disk; false while running in memory.
  bool IsSaved() const;
  const std::filesystem::path& Path() const { return path_; }

 private:
  void Change(std::string_view key, std::optional<PrefsValue> value);
  void Save();
  void BeginBatch(Saving saving);
  void EndBatch();
  // Waits for the background save: until it ends, it alone touches the file and what is unsaved.
  void FinishSaving() const;

  std::filesystem::path path_;
  PrefsValues values_;
  std::unique_ptr<PrefsFile> file_;  // null when running in memory
  PrefsChanges unsaved_;
  bool save_failing_ = false;
  int batches_ = 0;
  Saving batchSaving_ = Saving::Now;  // the outermost batch's
  class Saver;  // the thread that saves in the background, when the file allows one
  std::unique_ptr<Saver> saver_;
};

}  // namespace burrow
