/*
 * Each Step decides afresh from the MatchView it is given; between frames a player keeps little
 * more than its generator, its goal and a few flags. Movement goes through WalkTowards, which
 * looks up the path again at each call and whose false return is the sign of arrival that the
 * players branch on. Buttons go through TapNode, whose result tells a player whether the tap was
 * queued or must be tried again.
 */
#include "app/autoplay_players.h"

#include "match/level_tables.h"
#include "match/match_state.h"
#include "opponent/i_enemy.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/node_path.h"
#include "platform/input/input.h"
#include "platform/nav/nav.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/i_main_char.h"

#include <cmath>

namespace burrow::app {

namespace {

// Only measures which waypoints count as far; nothing here moves the player to it.
constexpr Vec3 kSpawn{7, 0, 20};
// Two points on one floor: the house's floors lie 4.5 m apart.
constexpr float kSameFloor = 1.5f;

// Leaves height out, so a goal on another floor can be 0 away; callers compare the heights
// themselves.
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Turns about the vertical axis only: a point straight along +z gives 0 degrees, one along +x
// gives 90.
void Face(player::IMainChar& player, const Vec3& point) {
  Transform& body = player.Node->transform();
  const Vec3 d = point - body.position();
  // Within a tenth of a millimetre there is no direction to take, so the old facing stays.
  if (d.x * d.x + d.z * d.z < 1e-8f) return;
  body.SetRotation(EulerToQuat(Vec3(0, glm::degrees(std::atan2(d.x, d.z)), 0)));
}

const Vec3& Waypoint(int index) {
  return match::AIFindRandomPosMsg::RandomPosMsgs().at(static_cast<std::size_t>(index));
}

class Stay : public BotPlayer {
 public:
  void Step(const MatchView& match) override { StandStill(match.player.Match); }
};

// Walks to waypoints: one far from the spawn and stays there, or one after another.
class WaypointRunner : public BotPlayer {
 public:
  WaypointRunner(std::uint64_t seed, bool keepMoving) : rng_(seed), keepMoving_(keepMoving) {}

  void Step(const MatchView& match) override {
    // Below 0 means no choice yet; the first pick waits for the first Step.
    if (target_ < 0) target_ = Pick();
    if (WalkTowards(match, Waypoint(target_), 0.6f)) return;
    // Without keepMoving_ the target stays, and later calls only keep the joystick released.
    if (keepMoving_) target_ = Pick();
  }

 private:
  int Pick() {
    std::vector<int> choices;
    // Wandering leaves out the current target, so no waypoint comes twice running. Otherwise a
    // waypoint must lie more than 20 m from the spawn.
    for (int i = 0; i < match::AIFindRandomPosMsg::kFilledSlots; ++i)
      if (i != target_ && (keepMoving_ || glm::distance(Waypoint(i), kSpawn) > 20)) choices.push_back(i);
    return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(rng_)];
  }

  std::mt19937_64 rng_;
  bool keepMoving_;
  int target_ = -1;
};

// Runs to a prop, faces it and presses the shape-shift button once the HUD offers the prop.
class PropShifter : public BotPlayer {
 public:
  explicit PropShifter(std::uint64_t seed) : rng_(seed) {}

  void Step(const MatchView& match) override {
    if (!prop_) {
      // With no props yet, nothing is chosen and the next frame looks again.
      if (match.props.empty()) return StandStill(match.player.Match);
      prop_ = match.props[std::uniform_int_distribution<std::size_t>(0, match.props.size() - 1)(rng_)];
    }
    const Vec3 at = prop_->transform().position();
    if (WalkTowards(match, at, 1.0f)) return;
    Face(match.player, at);
    // The flag follows the tap's result, so a frame without the button leaves it unset and the
    // next one tries again.
    if (!shifted_ && match.player.MainCharEntity->activeSelf() && !FindActiveByPath(match.engine.world(), "Become_Inter").empty())
      shifted_ = TapNode(match.engine, "BecomeBtn_Inter");
  }

 private:
  std::mt19937_64 rng_;
  Handle<Node> prop_;
  bool shifted_ = false;
};

// Presses the hint as soon as it is ready, closes the overlay, walks to where the marker
// points and stands facing it, which starts the catch.
class Catcher : public BotPlayer {
 public:
  void Step(const MatchView& match) override {
    // While the overlay's close button is active, closing it comes before walking or pressing the
    // hint.
    if (!FindActiveByPath(match.engine.world(), "CloseTipBtn").empty()) {
      TapNode(match.engine, "CloseTipBtn");
      return;
    }
    if (!marked_ && match.enemy && match.enemy->ArrowHead) {
      // Read once, 2.5 below the arrow head; the marker's later movements do not change the goal.
      place_ = match.enemy->ArrowHead->transform().position() - Vec3(0, 2.5f, 0);
      marked_ = true;
    }
    if (!marked_) {
      StandStill(match.player.Match);
      // Starting lastPress_ at -1 lets the first press through at time 0 (0 - -1 = 1, past the 0.5
      // s wait). Only a tap that found the button restarts the wait.
      if (match.matchTime - lastPress_ >= 0.5f && TapNode(match.engine, "TipsBtn_Inter")) lastPress_ = match.matchTime;
      return;
    }
    if (WalkTowards(match, place_, 0.8f)) return;
    Face(match.player, place_);
  }

 private:
  bool marked_ = false;
  Vec3 place_{0, 0, 0};
  float lastPress_ = -1;
};

}  // namespace

void StandStill(match::MatchState* state) {
  if (!state) return;
  state->Direct() = Vec2(0, 0);
  state->IsMove() = false;
}

bool WalkTowards(const MatchView& match, const Vec3& goal, float near) {
  const Vec3 from = match.player.Node->transform().position();
  // Both tests are needed: directly above or below the goal the flat distance is 0, yet the player
  // has not arrived.
  if (Flat(from, goal) <= near && std::abs(from.y - goal.y) < kSameFloor) {
    StandStill(match.player.Match);
    return false;
  }
  NavPath path;
  Vec3 next = goal;
  // Heads for the first corner more than 5 cm away, as a nearer one gives no steady heading. With
  // no path, or no such corner, it heads straight for the goal.
  if (match.engine.Service<NavMesh>().CalculatePath(from, goal, path))
    for (const Vec3& corner : path.corners)
      if (Flat(corner, from) > 0.05f) {
        next = corner;
        break;
      }
  Face(match.player, next);
  // The stick is pushed the same way on every course; the turn made by Face picks the direction.
  match.player.match().Direct() = Vec2(0, 1);
  match.player.match().IsMove() = true;
  return true;
}

bool TapNode(Engine& engine, std::string_view name) {
  const auto found = FindOneActiveByPath(engine.world(), name);
  Node* const* node = std::get_if<Node*>(&found);
  if (!node) return false;
  const Handle<RectTransform> rect = (*node)->GetComponent<RectTransform>();
  if (!rect) return false;
  // Brings the rectangles up to date before the centre is read.
  engine.Service<UiSystem>().Layout();
  const Vec2 centre = rect->screenRect().center();
  Input& input = engine.Service<Input>();
  // Down and up share one pointer id and one point, so together they make a tap, queued whole
  // within this call.
  input.PointerDown(9, centre);
  input.PointerUp(9, centre);
  return true;
}

std::unique_ptr<BotPlayer> MakeHider(std::string_view kind, std::uint64_t seed) {
  if (kind == "far") return std::make_unique<WaypointRunner>(seed, false);
  if (kind == "wander") return std::make_unique<WaypointRunner>(seed, true);
  if (kind == "prop") return std::make_unique<PropShifter>(seed);
  // "stay" ends here, and so does a kind that matches none of the names above.
  return std::make_unique<Stay>();
}

std::unique_ptr<BotPlayer> MakeCatcher() { return std::make_unique<Catcher>(); }

}  // namespace burrow::app
