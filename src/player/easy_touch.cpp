/*
 * Turns drags on the joystick into a shared direction, a move flag and walk animation switches.
 * The two press flags carry the last walk direction from one drag event to the next, and release
 * clears them.
 */
#include "player/easy_touch.h"

#include "battle/battle_facade.h"
#include "platform/engine/error.h"
#include "player/fsm.h"
#include "player/i_main_char.h"

namespace burrow::player {

// From centre (100, 100), a pointer at (130, 140) is 50 away and gives (0.6, 0.8).
Vec2 SteerDirection(const Vec2& centre, const Vec2& pointer) {
  const Vec2 v = pointer - centre;
  const float distance = glm::length(v);
  return distance > 0 ? v / distance : Vec2(0);
}

// Forward values 0.5, 0.2, 0, 0.3, -0.1 give Walk, then nothing three times, then WalkBack: zero
// doesn't reset the memory.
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

void EasyTouch::Awake() {
  FindKnob(node());
  FsmManager = &battle::BattleFacade::GetInstance().GetFsmManager();
}

player::FsmManager& EasyTouch::Machine() const {
  if (!FsmManager) throw EngineError("EasyTouch: no player state machine");
  return *FsmManager;
}

void EasyTouch::OnDrag(const PointerEvent& event) {
  const Vec2 direct = SteerDirection(DragOriginal, event.position);
  IMainChar::Direct() = direct;
  IMainChar::IsMove() = true;
  DragKnob(event.position);
  if (const auto state = WalkSwitch(direct.y, IsForward, IsBack)) Machine().StateSwitch(*state);
}

void EasyTouch::OnPointerUp(const PointerEvent&) {
  // Without this reset, a new press in the same half would not switch the animation.
  IsForward = false;
  IsBack = false;
  // The rabbit stops whatever fails after: the switch comes last.
  IMainChar::Direct() = Vec2(0);
  IMainChar::IsMove() = false;
  ReleaseKnob();
  Machine().StateSwitch(FsmState::Idle);
}

}  // namespace burrow::player
