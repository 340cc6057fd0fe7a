#include "match/entry_countdown.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace burrow::match {
namespace {

TEST(EntryCountdownTest, EachOfTheLastThreeSecondsIsReachedOnce) {
  struct Case {
    float before, after;
    std::optional<int> count;
  };
  for (const Case& c : {Case{3.01f, 2.99f, 3}, Case{2.0001f, 2.0f, 2}, Case{1.01f, 0.99f, 1},
                        Case{3.5f, 3.1f, std::nullopt},   // before the count
                        Case{2.9f, 2.5f, std::nullopt},   // between marks
                        Case{3.0f, 2.9f, std::nullopt},   // 3 was reached by the frame before
                        Case{0.5f, -0.1f, std::nullopt},  // the entry itself is no count
                        Case{5.0f, 4.0f, std::nullopt},
                        Case{3.5f, 1.5f, 2}})             // a long frame shows the later mark
    EXPECT_EQ(EntryCountdown::Reached(c.before, c.after), c.count) << c.before << " -> " << c.after;
}

TEST(EntryCountdownTest, AMatchAtSixtyFramesASecondCountsThreeTwoOne) {
  std::vector<int> counts;
  float left = 20;
  for (int frame = 0; frame < 20 * 60 + 5; ++frame) {
    const float before = left;
    left -= 1.0f / 60;
    if (const auto count = EntryCountdown::Reached(before, left)) counts.push_back(*count);
  }
  EXPECT_EQ(counts, (std::vector<int>{3, 2, 1}));
}

}  // namespace
}  // namespace burrow::match
