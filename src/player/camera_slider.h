// The battle's swipe control, on the player's camera: a one-finger swipe outside the UI turns
// the rabbit about its vertical axis (horizontal swipes) or tilts the camera within
// `angleRange` (vertical ones), a fixed `pointerSensitivity` degrees for every frame in which
// the finger moves, whatever the swipe's length. Both rotations glide towards their targets at
// `damper` per second, and only while a finger is down. A finger that went down on UI (a
// button, the joystick) belongs to the UI until it lifts, even once it slides off it, so the
// joystick thumb and a swiping finger work at once. The camera keeps the heading of the node it
// follows: only its pitch is its own. A game controller's right stick turns at the swipe's
// rate; the player's camera-sensitivity setting scales both.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <set>

namespace burrow {
class Input;
struct Touch;
}  // namespace burrow

namespace burrow::player {

// Built from its three values, {0, 4, 10}; only the sensitivity is used here.
struct MouseSettings {
  std::int32_t mouseButtonID = 0;
  float pointerSensitivity = 0;  // degrees a frame of movement
  float wheelSensitivity = 0;
};

struct Range {
  float min = 0;
  float max = 0;
};

class CameraSlider : public Behaviour {
  BURROW_COMPONENT(CameraSlider)
 public:
  // The swipe step for one touch: moves the targets, turns nothing yet.
  void GetTargetAngles(const Touch& touch);
  // Picks the swiping touch, then glides the camera's pitch and the target's yaw.
  void AroundByMobileInput();

  Handle<Node> target;  // the rabbit, given as it is made
  MouseSettings mouseSettings{0, 4, 10};
  Range angleRange{-15, 15};
  float damper = 10;
  Vec3 targetAngles{0};  // x: the camera's pitch, y: the rabbit's yaw
  Vec2 startFingerPos{0};
  bool startPosFlag = true;
  Vec2 nowFingerPos{0};
  float xMoveDistance = 0;
  float yMoveDistance = 0;

 protected:
  void Start() override;
  void LateUpdate() override { AroundByMobileInput(); }

 private:
  // One swipe frame's turn in degrees: the sensitivity times the player's setting.
  float TurnStep() const;
  // The game controller's right stick turns and tilts as a swipe at its rate; false when it rests.
  bool TurnByStick(const Input& input);
  // Whether touch `index` belongs to the UI (it is over it, or went down on it).
  bool OverUi(const Input& input, int index) const;
  void TrackUiFingers(const Input& input);

  std::set<int> uiFingers_;
};

}  // namespace burrow::player
