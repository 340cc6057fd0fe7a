// The command line: the bot-play options and the screen's safe area, what they accept and
// what they refuse.
#include "app/options.h"

#include <gtest/gtest.h>

#include <vector>

namespace burrow::app {
namespace {

// Puts the program name in front, as in a real argv, so the tests list only the options. The
// result holds either the options or the error; std::get on the wrong one throws and fails the
// test.
std::variant<Options, OptionsError> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "burrow");
  return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(AutoplayOptions, ModeMatchesAndHider) {
  const auto parsed = Parse({"--autoplay", "hide", "--matches", "200", "--seed", "42", "--hider", "prop"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const Options& options = std::get<Options>(parsed);
  EXPECT_EQ(options.autoplay, "hide");
  EXPECT_EQ(options.matches, 200);
  EXPECT_EQ(options.seed, 42u);
  EXPECT_EQ(options.hider, "prop");
  // Difficulty has no default value: left out, it stays empty, so a caller can tell "not given"
  // from a chosen level.
  EXPECT_EQ(options.difficulty, std::nullopt);
  EXPECT_EQ(std::get<Options>(Parse({"--autoplay", "catch"})).matches, 1) << "one match unless told";
  EXPECT_EQ(std::get<Options>(Parse({"--autoplay", "catch", "--difficulty", "hard"})).difficulty,
            progress::Difficulty::Hard);
}

TEST(AutoplayOptions, RefusesWhatBotPlayCannotDo) {
  // Besides bad or absent values, the list has options that are refused for their company: a hider
  // with "catch", a hider or a difficulty without --autoplay, and bot play together with
  // --offscreen or --script.
  const std::vector<std::vector<const char*>> refused = {
      {"--autoplay", "seek"},
      {"--autoplay"},
      {"--autoplay", "hide", "--matches", "0"},
      {"--autoplay", "hide", "--matches", "x"},
      {"--autoplay", "hide", "--hider", "runner"},
      {"--autoplay", "catch", "--hider", "stay"},
      {"--hider", "stay"},
      {"--autoplay", "hide", "--difficulty", "brutal"},
      {"--autoplay", "hide", "--difficulty"},
      {"--difficulty", "easy"},
      {"--autoplay", "hide", "--offscreen"},
      {"--autoplay", "hide", "--script", "s.txt"},
  };
  for (const auto& args : refused) {
    std::string line;
    // Joins the arguments so that a failure shows which command line was wrongly accepted.
    for (const char* a : args) line += std::string(a) + " ";
    EXPECT_TRUE(std::holds_alternative<OptionsError>(Parse(args))) << line;
  }
}

TEST(ScreenOptions, SafeAreaEdgesInOrder) {
  const auto parsed = Parse({"--size", "2400x1080", "--safe-area", "132,0,8,63"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  // The four values all differ, so two edges swapped in parsing would show.
  EXPECT_EQ(std::get<Options>(parsed).safeArea, (ScreenInsets{132, 0, 8, 63}));
  EXPECT_EQ(std::get<Options>(Parse({})).safeArea, ScreenInsets{}) << "no insets unless told";
}

TEST(ScreenOptions, RefusesSafeAreasThatAreNotFourEdges) {
  // Too few and too many numbers, a negative one, a letter, a fraction, an empty field in the
  // middle, and a trailing comma after four good numbers.
  for (const char* bad : {"132", "132,0,0", "132,0,0,0,0", "-1,0,0,0", "a,0,0,0", "1.5,0,0,0", "1,,0,0", "1,0,0,0,"}) {
    EXPECT_TRUE(std::holds_alternative<OptionsError>(Parse({"--safe-area", bad}))) << bad;
  }
  EXPECT_TRUE(std::holds_alternative<OptionsError>(Parse({"--safe-area"})));
}

}  // namespace
}  // namespace burrow::app
