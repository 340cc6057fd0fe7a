#include "player/camera_slider.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/event_system.h"
#include "player/i_main_char.h"
#include "shell/services/game_settings.h"

#include <algorithm>
#include <cmath>

namespace burrow::player {

namespace {

// How far the right stick must lean before it turns the camera (of its full throw 1).
constexpr float kStickDeadZone = 0.25f;

// A leaning stick's share of a swipe frame's turn: 0 inside the dead zone, 1 at full throw.
float StickShare(float axis) {
  const float lean = std::abs(axis);
  if (lean <= kStickDeadZone) return 0;
  return std::copysign(std::min(1.f, (lean - kStickDeadZone) / (1 - kStickDeadZone)), axis);
}

// Euler angles read back lie in [0, 360); a pitch is clamped about 0, so fold it first.
float SignedDegrees(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

}  // namespace

void CameraSlider::Start() {
  const Vec3 euler = transform().eulerAngles();
  // The pitch keeps to its range from the start (the opening flyover begins steeper).
  targetAngles = Vec3(std::clamp(SignedDegrees(euler.x), angleRange.min, angleRange.max), euler.y, euler.z);
}

void CameraSlider::GetTargetAngles(const Touch& touch) {
  if (touch.phase == TouchPhase::Began && startPosFlag) {
    startFingerPos = nowFingerPos = touch.position;
    startPosFlag = false;
  }
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) startPosFlag = true;
  if (touch.phase == TouchPhase::Stationary) startFingerPos = nowFingerPos = touch.position;
  if (touch.phase != TouchPhase::Moved) return;

  nowFingerPos = touch.position;
  const Vec2 offset = nowFingerPos - startFingerPos;
  xMoveDistance = std::abs(offset.x);
  yMoveDistance = std::abs(offset.y);
  if (xMoveDistance >= yMoveDistance) {
    xMoveDistance = std::clamp(xMoveDistance, -1.0f, 1.0f);
    targetAngles.y += (offset.x >= 0 ? 1 : -1) * xMoveDistance * TurnStep();
    log::Info("zzzX轴方向旋转{}", targetAngles.y);
  } else {
    yMoveDistance = std::clamp(yMoveDistance, -1.0f, 1.0f);
    targetAngles.x -= (offset.y >= 0 ? 1 : -1) * yMoveDistance * TurnStep();
    targetAngles.x = std::clamp(targetAngles.x, angleRange.min, angleRange.max);
    log::Info("zzzY轴方向旋转{}", targetAngles.x);
  }
}

float CameraSlider::TurnStep() const {
  // The player's setting scales the turn; a game without a preferences store keeps the swipe's own.
  const float factor = world().engine().TryService<PrefsStore>() ? shell::Settings(world().engine()).current().cameraSensitivity : 1.f;
  return mouseSettings.pointerSensitivity * factor;
}

bool CameraSlider::TurnByStick(const Input& input) {
  // SDL's y points down: pushed up tilts as a swipe up does.
  const float yaw = StickShare(input.padAxis("rightx"));
  const float pitch = StickShare(input.padAxis("righty"));
  if (yaw == 0 && pitch == 0) return false;
  targetAngles.y += yaw * TurnStep();
  targetAngles.x = std::clamp(targetAngles.x + pitch * TurnStep(), angleRange.min, angleRange.max);
  return true;
}

bool CameraSlider::OverUi(const Input& input, int index) const {
  const int finger = input.GetTouch(index).fingerId;
  if (uiFingers_.contains(finger)) return true;
  const EventSystem* events = world().engine().TryService<EventSystem>();
  return events && events->IsPointerOverUI(finger);
}

void CameraSlider::TrackUiFingers(const Input& input) {
  std::erase_if(uiFingers_, [&](int finger) { return input.FindTouch(finger) == nullptr; });
  const EventSystem* events = world().engine().TryService<EventSystem>();
  // A finger id comes back for the next press, which decides afresh.
  for (const Touch& touch : input.touches()) {
    if (touch.phase != TouchPhase::Began) continue;
    if (events && events->IsPointerOverUI(touch.fingerId)) {
      uiFingers_.insert(touch.fingerId);
    } else {
      uiFingers_.erase(touch.fingerId);
    }
  }
}

void CameraSlider::AroundByMobileInput() {
  Engine& engine = world().engine();
  const Input* input = engine.TryService<Input>();
  if (!input) return;
  TrackUiFingers(*input);
  const int count = input->touchCount();
  const bool stick = TurnByStick(*input);
  if (count == 0 && !stick) return;  // the glide only advances while a finger is down or the stick leans
  if (count == 1) {
    if (!OverUi(*input, 0)) GetTargetAngles(input->GetTouch(0));
  } else if (count > 1) {
    const int index = OverUi(*input, 0) ? 1 : 0;
    if (!OverUi(*input, index)) GetTargetAngles(input->GetTouch(index));
  }

  const float t = damper * engine.time().deltaTime();
  Transform& camera = transform();
  const Vec3 own = camera.eulerAngles();
  // The heading and the roll are the follow point's: the opening flyover leaves the camera
  // turned in the world, and the glide brings it back square behind the rabbit. A glide that
  // turns the heading and the pitch at once passes through rolled poses, so keeping the
  // camera's own roll would leave the horizon tilted for the rest of the match.
  const Transform* follow = camera.parent();
  const float heading = follow ? follow->eulerAngles().y : own.y;
  const float roll = follow ? follow->eulerAngles().z : own.z;
  camera.SetRotation(Slerp(camera.rotation(), EulerToQuat(Vec3(targetAngles.x, heading, roll)), t));
  if (!target) return;
  Transform& turned = target->transform();
  const Vec3 theirs = turned.eulerAngles();
  turned.SetRotation(Slerp(turned.rotation(), EulerToQuat(Vec3(theirs.x, targetAngles.y, theirs.z)), t));
}

}  // namespace burrow::player
