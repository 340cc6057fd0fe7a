#include "match/match_state.h"

#include "match/match_offers.h"
#include "platform/engine/error.h"

#include <string>

namespace burrow::match {
namespace {

template <class T>
T& Existing(T* side, const char* what) {
  if (!side) throw EngineError(std::string(what) + " does not exist");
  return *side;
}

}  // namespace

IHud& MatchState::hud() const { return Existing(Hud, "the battle HUD"); }
IPlayerControls& MatchState::controls() const { return Existing(Controls, "the player's controls"); }
IPlayerChar& MatchState::player() const { return Existing(Player, "the player character"); }
IChar& MatchState::opponent() const { return Existing(Opponent, "the opponent"); }

}  // namespace burrow::match
