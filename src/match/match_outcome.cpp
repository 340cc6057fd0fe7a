/*
 * Keeps the first real result of a match and turns results into their operation names; once one is
 * settled, later calls leave it alone.
 */
#include "match/match_outcome.h"

#include "platform/engine/log.h"

namespace burrow::match {

bool MatchOutcome::Settle(MatchResult result) {
  // Tested before ended(), so None is refused without a log line.
  if (result == MatchResult::None) return false;
  if (ended()) {
    log::Info("比赛已结束({}),忽略{}", MatchResultName(result_), MatchResultName(result));
    return false;
  }
  result_ = result;
  return true;
}

std::string_view MatchResultName(MatchResult result) {
  switch (result) {
    case MatchResult::Win: return "GameWin";
    case MatchResult::Lose: return "GameOver";
    case MatchResult::None: break;
  }
  return "None";
}

}  // namespace burrow::match
