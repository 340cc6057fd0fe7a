// The last seconds before the seeker enters a Hide match, counted out to the player: "3", "2"
// and "1" as the time left reaches each, so its entry never comes without warning.
#pragma once

#include <optional>

namespace burrow::match {

class EntryCountdown {
 public:
  static constexpr int kFrom = 3;

  // The count to show as the time left before the entry falls from `before` to `after`
  // seconds in one frame: the whole second of the last three it reached, or nothing.
  static std::optional<int> Reached(float before, float after);
};

}  // namespace burrow::match
