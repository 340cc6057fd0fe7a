// Rich-text markup of UI texts: <size=N>, <color=#RRGGBB> or <color=#RRGGBBAA>, <b>, each
// closed by </size>, </color>, </b> and freely nested. Like the UI text of phone engines, a
// tag only takes effect when it is well formed and matched; anything else (an unknown tag, a
// malformed value, an opening tag never closed, a closing tag with no opener) is shown as
// the literal characters it was written with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

struct TextColor {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;
  bool operator==(const TextColor&) const = default;
};

struct TextStyle {
  int size = 24;  // pixels
  TextColor color;
  bool bold = false;
  bool operator==(const TextStyle&) const = default;
};

// A stretch of text (UTF-8, tags removed) drawn in one style.
struct TextRun {
  std::string text;
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

// Splits `text` into runs, starting from `base`. Adjacent runs of the same style are merged
// and empty runs dropped. With `rich_text` false the whole text is one run in `base`.
std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base, bool rich_text = true);

}  // namespace burrow
