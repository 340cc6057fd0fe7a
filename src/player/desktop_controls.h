// Keyboard and game-controller play in a match, beside the touch HUD they drive: W/A/S/D, the
// arrow keys or the left stick steer exactly as the joystick does (a unit direction, the walk
// switch on the sign of forward, Idle when let go); E/F/H/Esc and the pad's A/X/Y/Start press
// the door button on offer, shape-shift, the hint and pause/resume as a tap on them would. A
// window that loses focus (a phone sent to the background) pauses the match the same way. The
// buttons show their keys while the last input came from the keyboard.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <vector>

namespace burrow {
class Input;
class Node;
}

namespace burrow::player {

class IMainChar;

// How far the left stick must lean before it steers (of its full throw 1).
inline constexpr float kStickDeadZone = 0.25f;

// The keys' steering direction (screen-like: +y forward, +x right): unit length or zero.
Vec2 KeyDirection(bool forward, bool back, bool left, bool right);
// The stick's (SDL's axes: x right, y down) steering direction: unit length, zero inside the
// dead zone.
Vec2 StickDirection(Vec2 stick, float deadZone = kStickDeadZone);
// This frame's steering from the keys, else from the left stick.
Vec2 DesktopSteering(const Input& input);

class DesktopControls : public Behaviour {
  BURROW_COMPONENT(DesktopControls)
 public:
  IMainChar* Owner = nullptr;  // the rabbit it steers, given as the HUD takes its controls

 protected:
  void Start() override;
  void Update() override;

 private:
  // The keys' labels on the buttons they press, shown while the keyboard was used last.
  void ShowHints(bool shown);
  void Steer(const Input& input);
  void PressShortcuts(const Input& input);
  IMainChar& Rabbit() const;  // EngineError without one

  bool steering_ = false;  // keys or the stick moved the rabbit and have not let go yet
  bool isForward_ = false;
  bool isBack_ = false;
  std::vector<Handle<Node>> hints_;
  bool hintsShown_ = false;
};

}  // namespace burrow::player
