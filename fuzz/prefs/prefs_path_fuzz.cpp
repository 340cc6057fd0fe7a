// The preferences path from the environment: XDG_DATA_HOME and HOME as any bytes (split at
// the first NUL) give an absolute path under one of them, or the fallback beside the game.
#include "platform/prefs/prefs_store.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// setenv keeps every value it was ever given; the harness hands putenv buffers of its own and
// frees the one it replaced.
class Variable {
 public:
  explicit Variable(const char* name) : name_(name) {}
  void Set(const std::string& value, bool present) {
    if (!present) {
      ::unsetenv(name_);
      return;
    }
    std::string entry = std::string(name_) + "=" + value.substr(0, value.find('\0'));
    auto next = std::make_unique<char[]>(entry.size() + 1);
    std::memcpy(next.get(), entry.c_str(), entry.size() + 1);
    ::putenv(next.get());
    current_ = std::move(next);
  }

 private:
  const char* name_;
  std::unique_ptr<char[]> current_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Variable xdgVariable("XDG_DATA_HOME");
  static Variable homeVariable("HOME");
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string xdg = input.substr(0, split);
  const std::string home = split == std::string::npos ? std::string() : input.substr(split + 1);
  xdgVariable.Set(xdg, !xdg.empty() || split != std::string::npos);
  homeVariable.Set(home, split != std::string::npos);
  const std::filesystem::path path = burrow::DefaultPrefsPath();
  if (path != "prefs.db" && (!path.is_absolute() || path.filename() != "prefs.db")) std::abort();
  return 0;
}
