// A match ends once. The win and the loss have separate triggers (the countdown, the catch
// animation, the opponent's touch) that can both fire inside the result panel's half-second
// fade; the first outcome stands and a later one changes nothing.
#pragma once

#include <string_view>

namespace burrow::match {

enum class MatchResult { None, Win, Lose };

class MatchOutcome {
 public:
  // True when `result` ends the match; false, with an info line, when it has already ended.
  bool Settle(MatchResult result);

  MatchResult result() const { return result_; }
  bool ended() const { return result_ != MatchResult::None; }

 private:
  MatchResult result_ = MatchResult::None;
};

// "GameWin" or "GameOver": the operation that reports the result.
std::string_view MatchResultName(MatchResult result);

}  // namespace burrow::match
