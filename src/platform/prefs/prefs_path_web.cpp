// The browser's store: a file in /prefs, a folder the page mounts on IndexedDB and fills from
// it before the game starts (web/pre.js).
#include "platform/prefs/prefs_file.h"
#include "platform/prefs/prefs_store.h"

#include <emscripten.h>

namespace burrow {

std::filesystem::path DefaultPrefsPath() { return "/prefs/burrow/prefs.db"; }

void PersistCommittedWrite() {
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module.burrowSyncPrefs) Module.burrowSyncPrefs();
  });
}

bool WritesOffTheMainThread() { return false; }

}  // namespace burrow
