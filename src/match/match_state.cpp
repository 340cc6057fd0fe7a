#include "match/match_state.h"

#include "match/match_offers.h"
#include "shell/flow/existing.h"

namespace burrow::match {

using shell::Existing;

IHud& MatchState::hud() const { return Existing(Hud, "the battle HUD"); }
IPlayerControls& MatchState::controls() const { return Existing(Controls, "the player's controls"); }
IPlayerChar& MatchState::player() const { return Existing(Player, "the player character"); }
IChar& MatchState::opponent() const { return Existing(Opponent, "the opponent"); }

}  // namespace burrow::match
