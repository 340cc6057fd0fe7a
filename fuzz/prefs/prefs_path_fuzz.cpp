// The preferences path from the environment: XDG_DATA_HOME and HOME as any bytes (split at
// the first NUL) give an absolute path under one of them, or the fallback beside the game.
#include "platform/prefs/prefs_store.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string xdg = input.substr(0, split);
  const std::string home = split == std::string::npos ? std::string() : input.substr(split + 1);
  const auto set = [](const char* name, const std::string& value, bool present) {
    if (!present) ::unsetenv(name);
    else ::setenv(name, value.c_str(), 1);
  };
  set("XDG_DATA_HOME", xdg, !xdg.empty() || split != std::string::npos);
  set("HOME", home.substr(0, home.find('\0')), split != std::string::npos);
  const std::filesystem::path path = burrow::DefaultPrefsPath();
  if (path != "prefs.db" && (!path.is_absolute() || path.filename() != "prefs.db")) std::abort();
  return 0;
}
