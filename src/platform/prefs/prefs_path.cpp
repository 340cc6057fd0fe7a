/*
 * Picks the preferences path from the environment or the user database, and supplies the disk
 * versions of the two hooks that saving relies on.
 */
#include "platform/prefs/prefs_file.h"
#include "platform/prefs/prefs_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace burrow {
namespace {

std::filesystem::path HomeDirectory() {
  const char* home = std::getenv("HOME");
  // A relative HOME is returned too; DefaultPrefsPath then rejects it without the user database
  // being tried.
  if (home != nullptr && *home != '\0') return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when there is no fixed limit, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry still yields 0, with found left null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0')
    return found->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path DefaultPrefsPath() {
  // The base-directory rules: an unset, empty or relative XDG_DATA_HOME is ignored.
  std::filesystem::path data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
    data = xdg;
  } else if (std::filesystem::path home = HomeDirectory(); home.is_absolute()) {
    data = home / ".local" / "share";
  } else {
    return "prefs.db";
  }
  return data / "burrow" / "prefs.db";
}

// SQLite's synchronous=EXTRA has put the write on the disk.
void PersistCommittedWrite() {}

bool WritesOffTheMainThread() { return true; }

}  // namespace burrow
