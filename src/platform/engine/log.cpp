/*
 * Turns each logged text into one printable line and sends it to stderr and to every live
 * LogCapture. Info and Error escape the text once through Printable, so both outputs carry the
 * same line. Captures enter and leave a shared list in their constructor and destructor, and Write
 * walks that list under its mutex.
 */
#include "log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace burrow::log {
namespace {

std::shared_ptr<spdlog::logger> MakeConsole() {
  auto logger = std::make_shared<spdlog::logger>("burrow", std::make_shared<spdlog::sinks::stderr_sink_mt>());
  // Prints the level name in brackets, matching the prefixes that Info and Error put on captured
  // lines.
  logger->set_pattern("[%l] %v");
  logger->set_level(spdlog::level::info);
  logger->flush_on(spdlog::level::info);
  return logger;
}

spdlog::logger& Console() {
  static std::shared_ptr<spdlog::logger> logger = MakeConsole();
  return *logger;
}

std::atomic<bool> g_console_enabled{true};
std::mutex g_captures_mutex;
std::vector<LogCapture*> g_captures;

// Lines carry outside text (native messages, file contents, paths): control bytes and broken
// UTF-8 would reach the terminal or the log file raw, so they are written as escapes and every
// line stays one printable UTF-8 line.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  // Bounds for the second byte only. The special leads below narrow them to shut out overlong
  // forms, surrogates and values above U+10FFFF: e0 80 80 fails because e0 needs at least a0 next.
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) length = 2;
  else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    // Zero means no valid sequence starts here, as with a stray continuation byte or the overlong
    // leads c0 and c1.
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) return 0;
  // C1 controls (U+0080..U+009F) are controls too.
  if (lead == 0xc2 && byte(at + 1) <= 0x9f) return 0;
  return length;
}

// A bad byte is escaped alone and scanning resumes at the next one: bytes e2 82 41 become
// \xe2\x82A. Backslashes already in the text pass through unchanged.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (const std::size_t length = c >= 0x80 ? Utf8SequenceLength(text, i) : 0) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += fmt::format("\\x{:02x}", c);
    }
    ++i;
  }
  return out;
}

}  // namespace

void Write(std::string_view line) {
  // Held for the whole walk, so a capture being destroyed on another thread waits in its
  // destructor until its pointer is no longer in use.
  std::lock_guard lock(g_captures_mutex);
  for (LogCapture* capture : g_captures) {
    std::lock_guard capture_lock(capture->mutex_);
    capture->lines_.emplace_back(line);
  }
}

void Info(std::string_view text) {
  const std::string printable = Printable(text);
  // Passed as a plain message, not a format string, so braces in the text print as they are.
  // Captures get the line even with the console off.
  if (g_console_enabled) Console().info(printable);
  Write("[info] " + printable);
}

void Error(std::string_view text) {
  const std::string printable = Printable(text);
  if (g_console_enabled) Console().error(printable);
  Write("[error] " + printable);
}

void SetConsoleEnabled(bool enabled) { g_console_enabled = enabled; }

LogCapture::LogCapture() {
  std::lock_guard lock(g_captures_mutex);
  g_captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(g_captures_mutex);
  g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Matching(std::string_view needle) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> found;
  for (const auto& line : lines_)
    if (line.find(needle) != std::string::npos) found.push_back(line);
  return found;
}

// Takes no lock itself: Matching locks the same non-recursive mutex.
bool LogCapture::Contains(std::string_view needle) const { return !Matching(needle).empty(); }

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace burrow::log
