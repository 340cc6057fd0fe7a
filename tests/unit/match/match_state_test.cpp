// A match's state starts as a fresh match does, and a side the battle has not built yet fails
// the step that asks for it, naming the side.
#include "match/match_state.h"

#include "platform/engine/error.h"

#include <gtest/gtest.h>

#include <string>

namespace burrow::match {
namespace {

TEST(MatchStateTest, StartsStillUnshiftedWithoutHandlersOrSides) {
  MatchState state;
  EXPECT_EQ(state.Direct(), Vec2(0, 0));
  EXPECT_FALSE(state.IsMove());
  EXPECT_FALSE(state.IsBecoming());
  EXPECT_FALSE(state.TimeOverCallBack());
  EXPECT_FALSE(state.TipMsgCallBack());
  EXPECT_TRUE(state.Tips.TipMsgs().empty());
  const auto message = [](auto&& read) {
    try {
      read();
    } catch (const EngineError& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { state.hud(); }), "the battle HUD does not exist yet");
  EXPECT_EQ(message([&] { state.controls(); }), "the player's side of the HUD does not exist yet");
  EXPECT_EQ(message([&] { state.player(); }), "the player character does not exist yet");
  EXPECT_EQ(message([&] { state.opponent(); }), "the opponent does not exist yet");
}

}  // namespace
}  // namespace burrow::match
