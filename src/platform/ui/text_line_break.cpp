/*
 * Decides for one pair of neighbouring characters at a time whether a line may wrap between them,
 * keeping no state. Spaces are judged first, then punctuation that forbids a break, and last the
 * code point ranges that allow one without a space.
 */
#include "platform/ui/text_line_break.h"

#include <algorithm>
#include <iterator>

namespace burrow {
namespace {

bool In(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

template <std::size_t N>
bool OneOf(char32_t c, const char32_t (&set)[N]) {
  return std::find(std::begin(set), std::end(set), c) != std::end(set);
}

constexpr char32_t kNoLineStart[] = {
    U'!', U')', U',', U'.', U':', U';', U'?', U']', U'}', U'%',
    U'、', U'。', U'，', U'．', U'！', U'？', U'：', U'；', U'）', U'］', U'｝', U'〉', U'》', U'」', U'』', U'】',
    U'〕', U'〗', U'〙', U'〛', U'％', U'…', U'‥', U'・', U'ー', U'～', U'”', U'’', U'·', U'﹐', U'﹒'};
constexpr char32_t kNoLineEnd[] = {
    U'(', U'[', U'{', U'（', U'［', U'｛', U'〈', U'《', U'「', U'『', U'【', U'〔', U'〖', U'〘', U'〚', U'“', U'‘'};

}  // namespace

// U+3000, the ideographic space, also lies in the first range of IsCjkBreakable, so callers must
// test for spaces first.
bool IsTextSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool IsCjkBreakable(char32_t c) {
  return In(c, 0x2E80, 0x9FFF) ||   // radicals, CJK punctuation, kana, bopomofo, ideographs
         In(c, 0xF900, 0xFAFF) ||   // compatibility ideographs
         In(c, 0xFE30, 0xFE4F) ||   // compatibility forms
         In(c, 0xFF00, 0xFFEF) ||   // full-width and half-width forms
         In(c, 0x20000, 0x3FFFF);   // the supplementary ideograph planes
}

// The order matters: a space before wins over the punctuation tables, so ')' may start a line
// after a space but not after an ideograph.
bool CanBreakBetween(char32_t before, char32_t after) {
  if (IsTextSpace(after)) return false;
  if (IsTextSpace(before)) return true;
  if (OneOf(after, kNoLineStart) || OneOf(before, kNoLineEnd)) return false;
  return IsCjkBreakable(before) || IsCjkBreakable(after);
}

}  // namespace burrow
