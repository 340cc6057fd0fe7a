/*
 * Resolves the raw pointers to the match's sides through one shared check, and adjusts designed
 * constants to the level.
 */
#include "match/match_state.h"

#include "match/match_offers.h"
#include "shell/flow/existing.h"

namespace burrow::match {

using shell::Existing;

IHud& MatchState::hud() const { return Existing(Hud, "the battle HUD"); }
IPlayerControls& MatchState::controls() const { return Existing(Controls, "the player's side of the HUD"); }
IPlayerChar& MatchState::player() const { return Existing(Player, "the player character"); }
IChar& MatchState::opponent() const { return Existing(Opponent, "the opponent"); }

float MatchState::Tuned(progress::Tuned constant, float designed) const {
  // At Normal the table is not consulted even when one is set; with no table the other levels play
  // as designed too.
  if (Level == progress::Difficulty::Normal || !Table) return designed;
  return Table->Apply(Level, constant, designed);
}

}  // namespace burrow::match
