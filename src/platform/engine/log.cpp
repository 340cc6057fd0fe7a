#include "log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace burrow::log {
namespace {

std::shared_ptr<spdlog::logger> MakeConsole() {
  auto logger = std::make_shared<spdlog::logger>("burrow", std::make_shared<spdlog::sinks::stderr_sink_mt>());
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

}  // namespace

void Write(std::string_view line) {
  std::lock_guard lock(g_captures_mutex);
  for (LogCapture* capture : g_captures) {
    std::lock_guard capture_lock(capture->mutex_);
    capture->lines_.emplace_back(line);
  }
}

void Info(std::string_view text) {
  if (g_console_enabled) Console().info(text);
  Write(std::string("[info] ").append(text));
}

void Error(std::string_view text) {
  if (g_console_enabled) Console().error(text);
  Write(std::string("[error] ").append(text));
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

bool LogCapture::Contains(std::string_view needle) const { return !Matching(needle).empty(); }

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace burrow::log
