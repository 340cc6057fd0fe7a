/*
 * Turns the text of a tuning file into a table of factors, one row per level and one column per
 * tuned constant, and keeps the chosen level in the preferences store. Parsing starts from a table
 * full of ones and overwrites only the entries that pass its checks, so a bad entry costs a log
 * line and leaves its neighbours in force. Callers pass a level and a designed value to the table
 * and get the scaled value back.
 */
#include "progress/difficulty.h"

#include "platform/engine/log.h"
#include "platform/prefs/prefs_store.h"
#include "progress/stored_int.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace burrow::progress {
namespace {

// Indexed by the enum's value, so the order here must follow Difficulty; kLabels follows the same
// order.
constexpr std::array<std::string_view, 3> kNames = {"easy", "normal", "hard"};
constexpr std::array<std::string_view, 3> kLabels = {"轻松", "普通", "困难"};
// Same order as Tuned: ParseTuned casts the position found here straight to the enum.
constexpr std::array<std::string_view, kTunedCount> kTunedNames = {
    "seekerSpeed", "seekerSight", "seekerEntry", "stillAlarm", "periodicAlarm", "hintCoolDown"};
constexpr float kMaxFactor = 10;
constexpr std::string_view kChoiceKey = "Difficulty";

std::optional<Tuned> ParseTuned(std::string_view name) {
  for (std::size_t i = 0; i < kTunedCount; ++i)
    if (kTunedNames[i] == name) return static_cast<Tuned>(i);
  return std::nullopt;
}

}  // namespace

std::string_view DifficultyName(Difficulty level) { return kNames.at(static_cast<std::size_t>(level)); }
std::string_view DifficultyLabel(Difficulty level) { return kLabels.at(static_cast<std::size_t>(level)); }
std::string_view TunedName(Tuned constant) { return kTunedNames.at(static_cast<std::size_t>(constant)); }

std::optional<Difficulty> ParseDifficulty(std::string_view name) {
  for (Difficulty level : kDifficulties)
    if (DifficultyName(level) == name) return level;
  return std::nullopt;
}

DifficultyTable DifficultyTable::Parse(std::string_view file, std::string_view text) {
  DifficultyTable table;
  // With exceptions off, malformed text gives a discarded value, which fails the object test below
  // like an array or a number would.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object()) {
    log::Error("{}: not a JSON object; every level plays as 普通", file);
    return table;
  }
  for (const auto& [levelName, row] : root.items()) {
    if (levelName == "about") continue;
    const std::optional<Difficulty> level = ParseDifficulty(levelName);
    if (!level || *level == Difficulty::Normal || !row.is_object()) {
      log::Error("{}: /{} is not a level the table may change (easy or hard, an object); ignored", file, levelName);
      continue;
    }
    for (const auto& [constantName, value] : row.items()) {
      const std::optional<Tuned> constant = ParseTuned(constantName);
      const bool number = value.is_number() && std::isfinite(value.get<double>());
      // Anything but a finite number becomes 0, which the range test refuses: 0.8 and 10 pass, 12
      // and the string "0.8" do not.
      const float factor = number ? value.get<float>() : 0.0f;
      if (!constant || !(factor > 0 && factor <= kMaxFactor)) {
        log::Error("{}: /{}/{} is no known constant with a factor in (0, 10]; it stays 1", file, levelName,
                   constantName);
        continue;
      }
      // A hard seekerSpeed of 1.2 lands in row 2, column 0; Apply then turns a designed 5 into 6.
      table.factors_[Index(*level)][static_cast<std::size_t>(*constant)] = factor;
    }
  }
  return table;
}

float DifficultyTable::Factor(Difficulty level, Tuned constant) const {
  if (level == Difficulty::Normal) return 1.0f;
  return factors_.at(Index(level)).at(static_cast<std::size_t>(constant));
}

float DifficultyTable::Apply(Difficulty level, Tuned constant, float designed) const {
  if (level == Difficulty::Normal) return designed;
  return designed * Factor(level, constant);
}

Difficulty ChosenDifficulty(const PrefsStore& prefs) {
  const StoredInt stored = ReadStoredInt(prefs, kChoiceKey, 0, 2);
  if (!stored.valid) log::Error("setting {} has no valid stored value; using {}", kChoiceKey, 1);
  // The cast waits for both flags, so an absent or refused value falls back to Normal.
  return stored.present && stored.valid ? static_cast<Difficulty>(stored.value) : Difficulty::Normal;
}

void ChooseDifficulty(PrefsStore& prefs, Difficulty level) {
  prefs.SetInt(kChoiceKey, static_cast<std::int32_t>(level));
}

}  // namespace burrow::progress
