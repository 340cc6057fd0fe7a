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

float MatchState::Tuned(progress::Tuned constant, float designed) const {
  if (Level == progress::Difficulty::Normal || !Table) return designed;
  return Table->Apply(Level, constant, designed);
}

}  // namespace burrow::match
