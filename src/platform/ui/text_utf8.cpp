#include "platform/ui/text_utf8.h"

namespace burrow {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t DecodeUtf8At(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  ++pos;
  if (lead < 0x80) return lead;

  int length = 0;
  char32_t value = 0;
  // The bounds of the second byte exclude overlong forms, surrogates and values past
  // U+10FFFF up front, which is what makes the maximal-subpart rule fall out naturally.
  unsigned char second_min = 0x80;
  unsigned char second_max = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) second_min = 0xA0;
    if (lead == 0xED) second_max = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) second_min = 0x90;
    if (lead == 0xF4) second_max = 0x8F;
  } else {
    return kReplacementChar;  // stray continuation byte or a lead byte that cannot start a sequence
  }

  for (int i = 1; i < length; ++i) {
    if (pos >= text.size()) return kReplacementChar;  // truncated at the end of the text
    const auto byte = static_cast<unsigned char>(text[pos]);
    const bool in_range = i == 1 ? (byte >= second_min && byte <= second_max) : IsContinuation(byte);
    if (!in_range) return kReplacementChar;  // leave the offending byte for the next call
    value = (value << 6) | (byte & 0x3F);
    ++pos;
  }
  return value;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) out.push_back(DecodeUtf8At(text, pos));
  return out;
}

}  // namespace burrow
