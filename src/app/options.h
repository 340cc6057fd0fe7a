// The command line of the game.
#pragma once

#include "platform/engine/module_context.h"
#include "progress/difficulty.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace burrow::app {

// The modules' share (window, headless, prefs, stats) is a ModuleOptions.
struct Options : ModuleOptions {
  std::optional<double> dt;
  std::optional<long> frames;
  std::optional<double> seconds;
  std::optional<std::uint64_t> seed;
  std::optional<std::filesystem::path> content;
  std::optional<std::filesystem::path> script;
  std::optional<double> monkey;  // seconds of seeded random play
  bool help = false;
  // Bot play: whole matches with scripted players, headless (autoplay.h).
  std::optional<std::string> autoplay;  // "hide" or "catch"
  std::optional<std::string> hider;     // one hider for every Hide match; none: they take turns
  long matches = 1;
  std::optional<progress::Difficulty> difficulty;  // bot play at this level; none: normal
};

struct OptionsError {
  std::string message;
};

std::variant<Options, OptionsError> ParseOptions(int argc, const char* const* argv);
const char* UsageText();

}  // namespace burrow::app
