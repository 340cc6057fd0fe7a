/*
 * Reads the seconds back out of the countdown's label and colours the text by them, without access
 * to the clock itself. Found must store the original colour before Follow first changes it.
 */
#include "panels/countdown_urgency.h"

#include "platform/engine/content.h"
#include "platform/ui/text.h"

#include <charconv>

namespace burrow::panels {

std::optional<int> LabelSeconds(std::string_view label) {
  const std::size_t colon = label.find(':');
  // Exactly two characters must follow the colon: "00:45" has it at 2 and size 5, while "00:4" is
  // refused.
  if (colon == std::string_view::npos || colon == 0 || colon + 3 != label.size()) return std::nullopt;
  int minutes = 0, seconds = 0;
  const auto m = std::from_chars(label.data(), label.data() + colon, minutes);
  const auto s = std::from_chars(label.data() + colon + 1, label.data() + label.size(), seconds);
  // The end pointers are checked too, because from_chars accepts leading digits and would read
  // "4x" as 4.
  if (m.ec != std::errc() || m.ptr != label.data() + colon || s.ec != std::errc() || s.ptr != label.data() + label.size())
    return std::nullopt;
  return minutes * 60 + seconds;
}

void CountdownUrgency::Deserialize(const ContentFields& fields) {
  TextFollower::Deserialize(fields);
  from_ = fields.Int("from", from_);
  color_ = fields.Color("color", color_);
}

void CountdownUrgency::Found(Text& text) { calm_ = text.color(); }

void CountdownUrgency::Follow(Text& text) {
  const std::optional<int> seconds = LabelSeconds(text.text());
  // With the default of 10, "00:11" stays calm and "00:10" turns. Text that is no time gets the
  // calm colour.
  text.SetColor(seconds && *seconds <= from_ ? color_ : calm_);
}

}  // namespace burrow::panels
