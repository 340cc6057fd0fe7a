// Writes the input as a preferences file and opens it: whatever the bytes, opening, reading
// and writing must not crash. Error lines are expected.
#include "platform/engine/log.h"
#include "platform/prefs/prefs_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path g_dir;

void RemoveDir() {
  std::error_code ec;
  fs::remove_all(g_dir, ec);
}

// Set-aside copies, journals and WAL files of the last input must not leak into the next.
void EmptyDir() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(g_dir, ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  burrow::log::SetConsoleEnabled(false);
  // Memory-backed when possible: every input syncs the file a few times.
  fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "burrow_prefs_fuzz.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  g_dir = pattern;
  std::atexit(RemoveDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EmptyDir();
  fs::path path = g_dir / "prefs.db";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  {
    burrow::PrefsStore prefs(path);
    if (prefs.GetInt("SelectOnce", 1) == 1) prefs.SetInt("SelectOnce", 0);
    prefs.SetString("VersionNum", prefs.GetString("VersionNum", "") + "x");
    prefs.DeleteKey("NorMCRabbit3Lock");
  }
  return 0;
}
