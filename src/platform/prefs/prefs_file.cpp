#include "platform/prefs/prefs_file.h"

#include "platform/engine/log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

namespace burrow {
namespace fs = std::filesystem;

namespace {

// The only schema a store of ours has. Anything else in the file means it is not ours.
constexpr char kSchema[] = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// Long enough to ride out another process's short write; short enough not to stall a frame
// for long when the file stays locked.
constexpr int kBusyTimeoutMs = 1000;

// The new entry of a created or renamed file is durable only once its directory is synced.
void SyncDirectory(const fs::path& file) {
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// SQLite would report only "unable to open database file", and the errno it keeps is from
// its last fallback; making the empty file here tells why it cannot be made.
bool CreateEmpty(const fs::path& path, std::string& reason) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno != EEXIST) {
    reason = std::strerror(errno);
    return false;
  }
  if (fd >= 0) ::close(fd);
  return true;
}

std::nullptr_t InMemory(const fs::path& path, std::string_view reason) {
  log::Error("prefs: cannot open {} ({}); keeping preferences in memory only", path.string(), reason);
  return nullptr;
}

// Text columns may hold NUL bytes, so the length comes from SQLite, not from strlen.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  if (text == nullptr) return {};
  return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

std::string UtcStamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Renames the file to "<file>.corrupt-<stamp>", never over an earlier one. A journal or WAL
// left beside it needs no care: SQLite discards those when it finds the fresh, empty file.
bool SetAside(const fs::path& path, fs::path& aside, std::string& reason) {
  std::error_code ec;
  // Renaming a link would move the link, not the damaged file it leads to.
  if (!fs::is_regular_file(fs::symlink_status(path, ec))) {
    reason = "not a regular file";
    return false;
  }
  std::string base = path.string() + ".corrupt-" + UtcStamp();
  aside = base;
  for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  SyncDirectory(path);
  return true;
}

}  // namespace

struct PrefsFile::Problem {
  enum Kind { kNone, kBadFile, kUnavailable };
  Kind kind = kNone;
  std::string reason;
  explicit operator bool() const { return kind != kNone; }
};

void PrefsFile::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PrefsFile::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

PrefsFile::~PrefsFile() = default;

std::unique_ptr<PrefsFile> PrefsFile::Open(const fs::path& path, PrefsValues& values) {
  std::error_code ec;
  if (!path.parent_path().empty() && !fs::is_directory(path.parent_path(), ec)) {
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
      log::Error("prefs: cannot create {} ({}); keeping preferences in memory only", path.parent_path().string(),
                 ec.message());
      return nullptr;
    }
  }
  // A directory, device or pipe at the path is the user's, never a store of ours to set aside.
  const fs::file_status target = fs::status(path, ec);
  if (fs::exists(target) && !fs::is_regular_file(target)) return InMemory(path, "not a regular file");
  bool existed = fs::exists(fs::symlink_status(path, ec));
  std::string reason;
  if (!existed && !CreateEmpty(path, reason)) return InMemory(path, reason);

  std::unique_ptr<PrefsFile> file(new PrefsFile);
  Problem problem = file->Load(path, values);
  if (problem.kind == Problem::kBadFile && existed) {
    file.reset();
    values.clear();
    fs::path aside;
    if (!SetAside(path, aside, reason)) {
      log::Error("prefs: {} is unreadable ({}) and cannot be set aside ({}); keeping preferences in memory only",
                 path.string(), problem.reason, reason);
      return nullptr;
    }
    log::Error("prefs: {} is unreadable ({}); set aside as {}, starting a fresh store", path.string(),
               problem.reason, aside.string());
    if (!CreateEmpty(path, reason)) return InMemory(path, reason);
    existed = false;
    file.reset(new PrefsFile);
    problem = file->Load(path, values);
  }
  if (problem) {
    values.clear();
    return InMemory(path, problem.reason);
  }
  if (!existed) SyncDirectory(path);
  return file;
}

PrefsFile::Problem PrefsFile::Load(const fs::path& path, PrefsValues& values) {
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(db);
  if (code != SQLITE_OK) {
    // A file that cannot be opened at all (no read permission, a directory) is as good as
    // unreadable; running out of descriptors or memory is not the file's fault.
    Problem problem = Failure(code);
    int error = sqlite3_system_errno(db);
    if (error == EACCES || error == EPERM || error == EISDIR) problem.kind = Problem::kBadFile;
    return problem;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // The file may have been damaged or replaced: let nothing in it run code or defeat checks.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  bool empty = false;
  if (Problem problem = Exec("PRAGMA cell_size_check=ON")) return problem;
  if (Problem problem = CheckIntegrity()) return problem;
  if (Problem problem = CheckSchema(empty)) return problem;
  // A rollback journal keeps the store one file at rest and readable from a read-only
  // directory; EXTRA also syncs the directory when the journal is deleted, which is the
  // commit, so a change that returned survives a power cut.
  if (Problem problem = Exec("PRAGMA journal_mode=DELETE")) return problem;
  if (Problem problem = Exec("PRAGMA synchronous=EXTRA")) return problem;
  if (empty) {
    if (Problem problem = Exec(kSchema)) return problem;
  }
  if (Problem problem = Prepare("REPLACE INTO prefs(key, value) VALUES(?1, ?2)", put_)) return problem;
  if (Problem problem = Prepare("DELETE FROM prefs WHERE key = ?1", erase_)) return problem;
  return ReadAll(values);
}

PrefsFile::Problem PrefsFile::CheckIntegrity() {
  Statement check;
  if (Problem problem = Prepare("PRAGMA quick_check", check)) return problem;
  int code = sqlite3_step(check.get());
  if (code != SQLITE_ROW) return Failure(code);
  if (ColumnText(check.get(), 0) != "ok") return {Problem::kBadFile, "failed its integrity check"};
  return {};
}

PrefsFile::Problem PrefsFile::CheckSchema(bool& empty) {
  Statement schema;
  if (Problem problem = Prepare("SELECT type, name, sql FROM sqlite_schema", schema)) return problem;
  int rows = 0;
  bool ours = false;
  int code;
  while ((code = sqlite3_step(schema.get())) == SQLITE_ROW) {
    ++rows;
    ours = ColumnText(schema.get(), 0) == "table" && ColumnText(schema.get(), 1) == "prefs" &&
           ColumnText(schema.get(), 2) == kSchema;
  }
  if (code != SQLITE_DONE) return Failure(code);
  empty = rows == 0;
  if (!empty && !(rows == 1 && ours)) return {Problem::kBadFile, "not a preferences store"};
  return {};
}

PrefsFile::Problem PrefsFile::ReadAll(PrefsValues& values) {
  Statement all;
  if (Problem problem = Prepare("SELECT key, value FROM prefs", all)) return problem;
  sqlite3_stmt* row = all.get();
  int code;
  while ((code = sqlite3_step(row)) == SQLITE_ROW) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return {Problem::kBadFile, "entry with a key that is not text"};
    std::string key(ColumnText(row, 0));
    switch (sqlite3_column_type(row, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 number = sqlite3_column_int64(row, 1);
        if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
          return {Problem::kBadFile, "integer entry out of range"};
        values.insert_or_assign(std::move(key), static_cast<std::int32_t>(number));
        break;
      }
      case SQLITE_TEXT:
        values.insert_or_assign(std::move(key), std::string(ColumnText(row, 1)));
        break;
      default:
        return {Problem::kBadFile, "entry that is neither integer nor text"};
    }
  }
  if (code != SQLITE_DONE) return Failure(code);
  return {};
}

bool PrefsFile::Write(const PrefsChanges& changes, std::string& reason) {
  auto bind_key = [](sqlite3_stmt* statement, const std::string& key) {
    return sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  };
  auto apply = [&](const std::string& key, const std::optional<PrefsValue>& value) {
    sqlite3_stmt* statement = value ? put_.get() : erase_.get();
    sqlite3_reset(statement);
    int code = bind_key(statement, key);
    if (code == SQLITE_OK && value) {
      if (const auto* number = std::get_if<std::int32_t>(&*value)) {
        code = sqlite3_bind_int(statement, 2, *number);
      } else {
        const std::string& text = std::get<std::string>(*value);
        code = sqlite3_bind_text64(statement, 2, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      }
    }
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE ? Problem{} : Failure(code);
  };

  Problem problem = Exec("BEGIN IMMEDIATE");
  for (auto it = changes.begin(); !problem && it != changes.end(); ++it) problem = apply(it->first, it->second);
  if (!problem) problem = Exec("COMMIT");
  if (!problem) {
    PersistCommittedWrite();
    return true;
  }
  if (!sqlite3_get_autocommit(db_.get())) Exec("ROLLBACK");
  reason = problem.reason;
  return false;
}

PrefsFile::Problem PrefsFile::Prepare(const char* sql, Statement& statement) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
  statement.reset(raw);
  return code == SQLITE_OK ? Problem{} : Failure(code);
}

PrefsFile::Problem PrefsFile::Exec(const char* sql) {
  int code = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
  return code == SQLITE_OK ? Problem{} : Failure(code);
}

// Damage to the file itself sets it aside; anything else (locks, permissions, a full disk)
// is about where the file lives, and the file is kept.
PrefsFile::Problem PrefsFile::Failure(int code) const {
  int primary = code & 0xff;
  Problem problem;
  problem.kind = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Problem::kBadFile : Problem::kUnavailable;
  problem.reason = sqlite3_errstr(code);
  int system_error = db_ ? sqlite3_system_errno(db_.get()) : 0;
  if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && system_error != 0)
    problem.reason += ": " + std::string(std::strerror(system_error));
  return problem;
}

}  // namespace burrow
