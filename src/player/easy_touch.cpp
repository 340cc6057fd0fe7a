/*
 * Turns drags on the joystick into steering for the match and animation switches for the rabbit. A
 * drag writes a unit direction and the moving flag, moves the knob, then switches animation if the
 * forward sign changed. Release undoes all of this and ends in Idle.
 */
#include "player/easy_touch.h"

#include "match/match_state.h"
#include "platform/engine/error.h"
#include "player/fsm.h"

namespace burrow::player {

Vec2 SteerDirection(const Vec2& centre, const Vec2& pointer) {
  const Vec2 v = pointer - centre;
  const float distance = glm::length(v);
  // An offset of (3, 4) has length 5 and gives (0.6, 0.8); the test avoids dividing by zero at the
  // centre.
  return distance > 0 ? v / distance : Vec2(0);
}

// Forward values 0.5, 0.2, -0.1 give Walk, nothing, WalkBack. Zero leaves both flags alone, so a
// purely sideways drag switches nothing.
std::optional<FsmState> WalkSwitch(float forward, bool& isForward, bool& isBack) {
  if (forward > 0 && !isForward) {
    isForward = true;
    isBack = false;
    return FsmState::Walk;
  }
  if (forward < 0 && !isBack) {
    isForward = false;
    isBack = true;
    return FsmState::WalkBack;
  }
  return std::nullopt;
}

match::MatchState& EasyTouch::Steering() const {
  if (!Match) throw EngineError("EasyTouch: no match to steer in");
  return *Match;
}

player::FsmManager& EasyTouch::Machine() const {
  if (!FsmManager) throw EngineError("EasyTouch: no player state machine");
  return *FsmManager;
}

void EasyTouch::OnDrag(const PointerEvent& event) {
  const Vec2 direct = SteerDirection(DragOriginal, event.position);
  Steering().Direct() = direct;
  Steering().IsMove() = true;
  DragKnob(event.position);
  if (const auto state = WalkSwitch(direct.y, IsForward, IsBack)) Machine().StateSwitch(*state);
}

void EasyTouch::OnPointerUp(const PointerEvent&) {
  // Without clearing both flags, the next press in the same direction would not switch to walking
  // again.
  IsForward = false;
  IsBack = false;
  // The rabbit stops whatever fails after: the switch comes last.
  Steering().Direct() = Vec2(0);
  Steering().IsMove() = false;
  ReleaseKnob();
  Machine().StateSwitch(FsmState::Idle);
}

}  // namespace burrow::player
