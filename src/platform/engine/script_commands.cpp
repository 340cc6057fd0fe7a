/*
 * Turns the text of script arguments into values: a number must fill its whole argument, and text
 * loses at most one pair of quotes.
 */
#include "platform/engine/script_commands.h"

#include <charconv>
#include <cmath>

namespace burrow {

std::optional<double> ParseScriptNumber(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // So "5s", " 5" and "inf" all give nullopt.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string UnquoteText(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

}  // namespace burrow
