// The scripted players of bot play. Each frame, before the match's own update, a player reads
// the match and steers the rabbit as a person would with the joystick and the swipe (the
// joystick's direction and flag, the rabbit's facing) and presses HUD buttons by tapping
// them through the input queue. They draw from their own generator, never the engine's, so
// the match's draws stay those of its seed.
//
// Hiders (Hide mode): "stay" stays at the spawn; "far" runs to a random waypoint far from the
// spawn and stays; "wander" keeps walking from waypoint to waypoint; "prop" runs to a random
// prop, turns into it once the HUD offers it, and stands still. The catcher (Catch mode) waits
// for the hint button, presses it, closes the hint overlay and walks to the marker's place.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <memory>
#include <random>
#include <string_view>
#include <vector>

namespace burrow {
class Engine;
class Node;
}  // namespace burrow
namespace burrow::match {
class MatchState;
}
namespace burrow::player {
class IMainChar;
}
namespace burrow::opponent {
class IEnemy;
}

namespace burrow::app {

// What a scripted player sees of the running match.
struct MatchView {
  Engine& engine;
  player::IMainChar& player;
  opponent::IEnemy* enemy;  // none before it enters a Hide match
  const std::vector<Handle<Node>>& props;
  float matchTime;  // game seconds since the battle started
};

class BotPlayer {
 public:
  virtual ~BotPlayer() = default;
  virtual void Step(const MatchView& match) = 0;
};

inline constexpr std::string_view kHiderKinds[] = {"stay", "far", "wander", "prop"};

// `kind` is one of kHiderKinds.
std::unique_ptr<BotPlayer> MakeHider(std::string_view kind, std::uint64_t seed);
std::unique_ptr<BotPlayer> MakeCatcher();

// Steers `player` one frame along the navmesh towards `goal`; false (and the joystick let go)
// once it stands within `near` of it on the same floor.
bool WalkTowards(const MatchView& match, const Vec3& goal, float near);
// Releases the joystick.
void StandStill(match::MatchState* state);
// Taps the centre of the one active UI node named `name`; false when there is none.
bool TapNode(Engine& engine, std::string_view name);

}  // namespace burrow::app
