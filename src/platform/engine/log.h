// Two-level logging: every line goes to stderr as "[info] text" or "[error] text".
// Tests capture lines with a LogCapture and compare them exactly. Control characters and
// broken UTF-8 in a text are written as escapes ("\n", "\x1b"): one line stays one line.
#pragma once

#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace burrow::log {

void Info(std::string_view text);
void Error(std::string_view text);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
  Info(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
  Error(std::string_view(fmt::format(format, std::forward<Args>(args)...)));
}

// Turns the stderr sink off or on (tests that expect errors keep their output quiet).
void SetConsoleEnabled(bool enabled);

// Records every line logged while it lives, with its "[info] " or "[error] " prefix.
// Thread-safe: background loaders log too.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const;
  // Lines whose text contains `needle`.
  std::vector<std::string> Matching(std::string_view needle) const;
  bool Contains(std::string_view needle) const;
  void Clear();

 private:
  friend void Write(std::string_view line);
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace burrow::log
