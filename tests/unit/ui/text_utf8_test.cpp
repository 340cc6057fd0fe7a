/*
 * Runs DecodeUtf8 over a table of byte strings, one named test per row. Well-formed text must come
 * back as its code points, and malformed bytes as kReplacementChar without losing the valid text
 * beside them.
 */
#include "platform/ui/text_utf8.h"

#include <gtest/gtest.h>

#include <memory>

namespace burrow {
namespace {

constexpr char32_t R = kReplacementChar;

struct Case {
  const char* name;
  // Holds its own length, so the embedded_nul row can carry a zero byte; that row passes the count
  // 3 because a bare literal would stop at the NUL.
  std::string bytes;
  std::u32string expected;
};

class Utf8Decode : public ::testing::TestWithParam<Case> {};

TEST_P(Utf8Decode, ReplacesMalformedSequencesOnly) {
  // An exactly sized heap copy, so the sanitizer build sees any read past the end.
  const std::string& bytes = GetParam().bytes;
  auto buffer = std::make_unique<char[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), buffer.get());
  EXPECT_EQ(DecodeUtf8(std::string_view(buffer.get(), bytes.size())), GetParam().expected);
}

// A lead and the valid continuations after it make one error, so a cut-off E5 8F gives one R. A
// byte that cannot follow its lead is judged afresh: 80 is not allowed after E0, so E0 80 AF gives
// three.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(
        Case{"ascii", "Tips: ", U"Tips: "},
        Case{"chinese", "变身", U"变身"},
        Case{"four_bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        Case{"embedded_nul", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        Case{"truncated_at_end", "a\xE5\x8F", {U'a', R}},
        Case{"lead_byte_only", "\xE5", {R}},
        Case{"interrupted_by_ascii", "\xE5\x8Fx", {R, U'x'}},
        Case{"interrupted_by_lead", "\xE5\xE5\x8F\x98", {R, U'变'}},
        Case{"stray_continuations", "\x80\xBF", {R, R}},
        Case{"overlong_two_bytes", "\xC0\xAF", {R, R}},
        Case{"overlong_three_bytes", "\xE0\x80\xAF", {R, R, R}},
        Case{"surrogate", "\xED\xA0\x80", {R, R, R}},
        Case{"above_unicode", "\xF4\x90\x80\x80", {R, R, R, R}},
        Case{"invalid_leads", "\xF5\xFF\xFE", {R, R, R}},
        Case{"largest_valid", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        Case{"empty", "", U""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace burrow
