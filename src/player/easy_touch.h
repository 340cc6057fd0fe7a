// The battle's joystick, on the HUD's touch area "EasyTouch_Inter": the knob widget of
// shell/joystick_knob.h that also steers the rabbit by direction only (the match's `Direct()`
// a unit vector while dragged, `IsMove()` true) and stops it on release. The walk
// animation follows the sign of the drag's y and is switched only when that sign changes within
// a press, so an animation that returned to standing by itself does not restart while the
// finger holds its half.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/pointer_events.h"
#include "shell/panels/joystick_knob.h"

#include <cstdint>
#include <optional>

namespace burrow::match {
class MatchState;
}

namespace burrow::player {

class FsmManager;
enum class FsmState : std::int32_t;

// The steering direction from `centre` towards `pointer`: unit length, or zero at the centre.
Vec2 SteerDirection(const Vec2& centre, const Vec2& pointer);

// The walk animation a steering direction with that `forward` (its y) switches to within one
// press: Walk when forward turns positive, WalkBack when it turns negative, nothing while its
// sign holds or at zero. `isForward`/`isBack` are the press's memory, updated here.
std::optional<FsmState> WalkSwitch(float forward, bool& isForward, bool& isBack);

class EasyTouch : public Behaviour,
                  public shell::JoystickKnob,
                  public IPointerDownHandler,
                  public IDragHandler,
                  public IPointerUpHandler {
  BURROW_COMPONENT(EasyTouch)
 public:
  void OnPointerDown(const PointerEvent& event) override { PressKnob(node(), event.position); }
  void OnDrag(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

  bool IsForward = false;  // switched to Walk in this press
  bool IsBack = false;     // switched to WalkBack in this press
  // The player's, given as the HUD takes its controls.
  match::MatchState* Match = nullptr;
  player::FsmManager* FsmManager = nullptr;

 protected:
  void Awake() override { FindKnob(node()); }

 private:
  // EngineError without a match or a player state machine.
  match::MatchState& Steering() const;
  player::FsmManager& Machine() const;
};

}  // namespace burrow::player
