/*
 * Feeds tagged strings to ParseRichText and compares the returned runs, text and style together,
 * with an expected list. Well-formed, properly closed tags restyle what they enclose, while
 * anything else must survive as literal text in the surrounding style. Most inputs are rows of one
 * table, each run as a test of its own; separate tests cover parsing switched off and a very long
 * run of brackets.
 */
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace burrow {

// Used by gtest to print runs when a comparison fails. It stands outside the unnamed namespace so
// that argument-dependent lookup finds it, and the int casts make colour channels print as numbers
// rather than characters.
std::ostream& operator<<(std::ostream& out, const TextRun& run) {
  return out << "{\"" << run.text << "\" size " << run.style.size << " rgba(" << int(run.style.color.r) << ","
             << int(run.style.color.g) << "," << int(run.style.color.b) << "," << int(run.style.color.a) << ")"
             << (run.style.bold ? " bold" : "") << "}";
}

namespace {

// Literal text outside any tag must come back in exactly this style. The size matters to
// same_style_merges, whose <size=24> has to change nothing.
const TextStyle kBase{24, {255, 255, 255, 255}, false};

TextStyle Style(int size, TextColor color = kBase.color, bool bold = false) { return {size, color, bold}; }
TextStyle Bold(int size = 24, TextColor color = kBase.color) { return {size, color, true}; }

// One table row. `name` becomes part of the gtest test name, so it must be unique and use only
// letters, digits and underscores.
struct Case {
  const char* name;
  const char* text;
  std::vector<TextRun> expected;
};

class RichTextParse : public ::testing::TestWithParam<Case> {};

// The whole vectors are compared, so a needless split into two runs of equal style fails as much
// as a wrong style does.
TEST_P(RichTextParse, SplitsIntoStyledRuns) {
  EXPECT_EQ(ParseRichText(GetParam().text, kBase), GetParam().expected);
}

const TextColor kPurple{0x7B, 0x68, 0xEE, 0xFF};

// Closing a tag restores the style around it: in nested_three_deep, d is back to bold 40 after the
// colour ends. In crossed_tags, </b> closes <b> and leaves <size=30> unclosed inside, so that tag
// is bold text, and </size> then has nothing to close and is plain text. In same_style_merges, the
// empty pair yields no run and a, b and c join into one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        Case{"plain", "找不到AI时可以寻求提示哦", {{"找不到AI时可以寻求提示哦", kBase}}},
        Case{"tip_with_size_and_colour",
             "你有<size=30><color=#7B68EE>20秒</color></size>时间去躲藏",
             {{"你有", kBase}, {"20秒", Style(30, kPurple)}, {"时间去躲藏", kBase}}},
        Case{"nested_three_deep",
             "<b>a<size=40>b<color=#FF000080>c</color>d</size>e</b>",
             {{"a", Bold()}, {"b", Bold(40)}, {"c", Bold(40, {255, 0, 0, 0x80})}, {"d", Bold(40)}, {"e", Bold()}}},
        Case{"colour_with_alpha", "<color=#11223344>x</color>", {{"x", Style(24, {0x11, 0x22, 0x33, 0x44})}}},
        Case{"case_insensitive", "<COLOR=#aabbcc>x</Color>", {{"x", Style(24, {0xAA, 0xBB, 0xCC, 0xFF})}}},
        Case{"same_style_merges", "a<b></b>b<size=24>c</size>", {{"abc", kBase}}},
        Case{"unknown_tag_literal", "<i>x</i>", {{"<i>x</i>", kBase}}},
        Case{"unclosed_tag_literal", "<b>x", {{"<b>x", kBase}}},
        Case{"stray_closing_literal", "x</b>", {{"x</b>", kBase}}},
        Case{"unclosed_inside_closed", "<b>a<color=#ff0000>b</b>c", {{"a<color=#ff0000>b", Bold()}, {"c", kBase}}},
        Case{"crossed_tags", "<b><size=30>x</b></size>", {{"<size=30>x", Bold()}, {"</size>", kBase}}},
        Case{"size_not_a_number", "<size=abc>x</size>", {{"<size=abc>x</size>", kBase}}},
        Case{"size_empty", "<size=>x</size>", {{"<size=>x</size>", kBase}}},
        Case{"size_negative", "<size=-3>x</size>", {{"<size=-3>x</size>", kBase}}},
        Case{"size_zero", "<size=0>x</size>", {{"<size=0>x</size>", kBase}}},
        Case{"size_overflows_int", "<size=99999999999>x</size>", {{"<size=99999999999>x</size>", kBase}}},
        Case{"size_trailing_junk", "<size=30px>x</size>", {{"<size=30px>x</size>", kBase}}},
        Case{"colour_five_digits", "<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
        Case{"colour_not_hex", "<color=#GGHHII>x</color>", {{"<color=#GGHHII>x</color>", kBase}}},
        Case{"colour_without_hash", "<color=7B68EE>x</color>", {{"<color=7B68EE>x</color>", kBase}}},
        Case{"closing_with_value", "<b>x</b=1>", {{"<b>x</b=1>", kBase}}},
        Case{"spaces_in_tag", "<b >x</ b>", {{"<b >x</ b>", kBase}}},
        Case{"lone_brackets", "a < b > c", {{"a < b > c", kBase}}},
        Case{"bracket_before_tag", "a<<b>c</b>", {{"a<", kBase}, {"c", Bold()}}},
        Case{"tag_never_ends", "x<size=30", {{"x<size=30", kBase}}},
        Case{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichText, OffShowsTagsAsText) {
  EXPECT_EQ(ParseRichText("<b>x</b><size=30>y</size>", kBase, false),
            (std::vector<TextRun>{{"<b>x</b><size=30>y</size>", kBase}}));
}

TEST(RichText, LongRunsOfBracketsStayLiteral) {
  // Many '<' with no '>' in reach: each stays text, and no tag is invented across them.
  const std::string text = std::string(5000, '<') + "<b>x</b>";
  const auto runs = ParseRichText(text, kBase);
  // The literal brackets must form a single run. The last of them touches the real tag, as in
  // "<<b>", and must not stop it from opening. The assertion also guards the indexing below.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, std::string(5000, '<'));
  EXPECT_EQ(runs[1], (TextRun{"x", Bold()}));
}

}  // namespace
}  // namespace burrow
