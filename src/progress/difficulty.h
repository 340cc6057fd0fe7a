// The three difficulty levels and the short table of match constants they change.
//
// 普通 (normal) is the match as designed: the table never touches it, whatever the file says.
// 轻松 (easy) and 困难 (hard) multiply a few constants by factors read from content
// ("Tuning/Difficulty"), so the levels are tuned without code:
//
//   seekerSpeed    the seeker's walking speed (Hide)
//   seekerSight    the distance within which the seeker notices the player (Hide)
//   seekerEntry    how long after the start the seeker enters (Hide)
//   stillAlarm     seconds without steering before the seeker is sent to the player (Hide)
//   periodicAlarm  the interval of the alarm that sends the seeker anyway (Hide)
//   hintCoolDown   the hint button's cool-down, also at the start (Catch)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace burrow {
class PrefsStore;
}

namespace burrow::progress {

enum class Difficulty : std::int32_t { Easy = 0, Normal = 1, Hard = 2 };
inline constexpr std::array<Difficulty, 3> kDifficulties = {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard};

// "easy", "normal", "hard": the command line's and the table's names.
std::string_view DifficultyName(Difficulty level);
// "轻松", "普通", "困难": what the player reads.
std::string_view DifficultyLabel(Difficulty level);
std::optional<Difficulty> ParseDifficulty(std::string_view name);

enum class Tuned : std::size_t { SeekerSpeed, SeekerSight, SeekerEntry, StillAlarm, PeriodicAlarm, HintCoolDown };
inline constexpr std::size_t kTunedCount = 6;
std::string_view TunedName(Tuned constant);

class DifficultyTable {
 public:
  // Every factor 1: each level plays as normal.
  DifficultyTable() = default;

  // The content file's text: {"easy": {"seekerSpeed": 0.8, ...}, "hard": {...}} (an "about"
  // string may explain it). Text that is no JSON object, an unknown level or constant, or a
  // factor that is not a number in (0, 10] is one error line naming `file`, and leaves that
  // factor (or the whole table) at 1. A "normal" entry is refused the same way.
  static DifficultyTable Parse(std::string_view file, std::string_view text);

  // The constant as this level plays it; at Normal exactly `designed`.
  float Apply(Difficulty level, Tuned constant, float designed) const;
  float Factor(Difficulty level, Tuned constant) const;

 private:
  static constexpr std::size_t Index(Difficulty level) { return static_cast<std::size_t>(level); }
  std::array<std::array<float, kTunedCount>, 3> factors_ = [] {
    std::array<std::array<float, kTunedCount>, 3> all{};
    for (auto& row : all) row.fill(1.0f);
    return all;
  }();
};

// The level chosen on the select scene, kept in the preferences store ("Difficulty": 0, 1 or
// 2). Normal when none was chosen; a stored value out of range is Normal with one error line.
Difficulty ChosenDifficulty(const PrefsStore& prefs);
void ChooseDifficulty(PrefsStore& prefs, Difficulty level);

}  // namespace burrow::progress
