// UTF-8 decoding for UI text. Text comes from content files and code alike, so the decoder
// never trusts its input: every malformed sequence becomes U+FFFD and reading never goes
// past the end of the string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace burrow {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it. A malformed sequence
// yields kReplacementChar and consumes its longest valid-looking prefix (at least one byte),
// the Unicode "maximal subpart" practice, so one bad byte never swallows the good text after
// it. `pos` must be below text.size().
char32_t DecodeUtf8At(std::string_view text, std::size_t& pos);

std::u32string DecodeUtf8(std::string_view text);

}  // namespace burrow
