#include "match/entry_countdown.h"

namespace burrow::match {

std::optional<int> EntryCountdown::Reached(float before, float after) {
  // Counted from the lowest: a long frame that passes two marks shows the later one.
  for (int count = 1; count <= kFrom; ++count)
    if (before > static_cast<float>(count) && after <= static_cast<float>(count)) return count;
  return std::nullopt;
}

}  // namespace burrow::match
