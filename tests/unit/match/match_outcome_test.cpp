/*
 * Checks that a MatchOutcome accepts one real result and keeps it. Settle returns true only for
 * the call that decides the match; a later call returns false, leaves the result alone and logs
 * one line naming both results.
 */
#include "match/match_outcome.h"

#include "platform/engine/log.h"

#include <gtest/gtest.h>

namespace burrow::match {
namespace {

TEST(MatchOutcomeTest, TheFirstOutcomeStandsAndALaterOneOnlyLogs) {
  struct Case {
    MatchResult first, later;
    const char* line;
  };
  for (const Case& c : {Case{MatchResult::Win, MatchResult::Lose, "[info] 比赛已结束(GameWin),忽略GameOver"},
                        Case{MatchResult::Lose, MatchResult::Win, "[info] 比赛已结束(GameOver),忽略GameWin"},
                        Case{MatchResult::Win, MatchResult::Win, "[info] 比赛已结束(GameWin),忽略GameWin"}}) {
    // A new capture for each case keeps the exact comparison of lines below free of the previous
    // case's output.
    log::LogCapture log;
    MatchOutcome outcome;
    EXPECT_FALSE(outcome.ended());
    EXPECT_TRUE(outcome.Settle(c.first));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(outcome.Settle(c.later));
    EXPECT_EQ(outcome.result(), c.first);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
  }
}

TEST(MatchOutcomeTest, NoneEndsNothing) {
  MatchOutcome outcome;
  EXPECT_FALSE(outcome.Settle(MatchResult::None));
  EXPECT_FALSE(outcome.ended());
  // The refused None has not used up the single decision, so a real result can still settle the
  // match.
  EXPECT_TRUE(outcome.Settle(MatchResult::Lose));
}

}  // namespace
}  // namespace burrow::match
