#include "preview/slider_screen_main_char_rotate.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"

#include <algorithm>

namespace burrow::preview {

namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Vec2 Lerp(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Ranges ReadRanges(const ContentFields& fields, std::string_view key, Ranges fallback) {
  if (!fields.Has(key)) return fallback;
  const ContentFields range = fields.Object(key);
  return Ranges(range.Float("min", fallback.min), range.Float("max", fallback.max));
}

}  // namespace

void SliderScreenMainCharRotate::Deserialize(const ContentFields& fields) {
  canRotation_X = fields.Bool("canRotation_X", canRotation_X);
  canRotation_Y = fields.Bool("canRotation_Y", canRotation_Y);
  canScale = fields.Bool("canScale", canScale);
  stoneName_ = fields.String("Stone", stoneName_);
  if (fields.Has("mouseSetting")) {
    const ContentFields mouse = fields.Object("mouseSetting");
    mouseSetting = MouseSetting(mouse.Int("mouseButtonID", mouseSetting.mouseButtonID),
                                mouse.Float("pointerSensitivity", mouseSetting.pointerSensitivity),
                                mouse.Float("wheelSensitivity", mouseSetting.wheelSensitivity));
  }
  angleRange = ReadRanges(fields, "angleRange", angleRange);
  distanceRange = ReadRanges(fields, "distanceRange", distanceRange);
  Andamper = fields.Float("Andamper", Andamper);
}

void SliderScreenMainCharRotate::Start() {
  target = Handle<Node>(&node());
  if (!Stone && !stoneName_.empty()) {
    Stone = world().Find(stoneName_);
    if (!Stone) log::Error("{}: no active pedestal node '{}'; the preview turns alone", node().name(), stoneName_);
  }
  const Vec3 euler = target->transform().eulerAngles();
  currentAngles_ = Vec2(euler.x, euler.y);
  targetAngles = currentAngles_;
}

void SliderScreenMainCharRotate::LateUpdate() { AroundByMobileInput(); }

void SliderScreenMainCharRotate::GetTargetAngles(const Input& input, int index) {
  const Touch& touch = input.GetTouch(index);
  if (touch.phase != TouchPhase::Moved) return;
  // The chosen finger's own motion: with a thumb resting on a button as touch 0, the pointer
  // axes would follow that thumb and ignore the finger that drags.
  const float h = touch.deltaPosition.x;
  const float v = touch.deltaPosition.y;
  targetAngles.y += h * mouseSetting.pointerSensitivity;
  targetAngles.x = std::clamp(targetAngles.x - v * mouseSetting.pointerSensitivity, angleRange.min, angleRange.max);
}

void SliderScreenMainCharRotate::AroundByMobileInput() {
  Engine& engine = world().engine();
  const float dt = engine.time().deltaTime();
  // Without input or UI services (a bare test world) there are simply no touches or no UI.
  if (const Input* input = engine.TryService<Input>()) {
    const EventSystem* events = engine.TryService<EventSystem>();
    // A finger that came down on UI stays the UI's until it lifts, even once it slides off.
    for (const Touch& touch : input->touches()) {
      if (touch.phase == TouchPhase::Began && events && events->IsPointerOverUI(touch.fingerId))
        uiFingers_.insert(touch.fingerId);
    }
    const auto overUi = [&](int index) {
      const int finger = input->GetTouch(index).fingerId;
      return uiFingers_.contains(finger) || (events && events->IsPointerOverUI(finger));
    };
    const int count = input->touchCount();
    if (count == 1) {
      if (!overUi(0)) {
        GetTargetAngles(*input, 0);
        m_IsSingleFinger = true;
      }
    } else if (count > 1) {
      GetTargetAngles(*input, overUi(0) ? 1 : 0);
    }

    if (canScale && count > 1) {
      const Touch& first = input->GetTouch(0);
      const Touch& second = input->GetTouch(1);
      // A pinch starts afresh after a one-finger turn, and also when a finger just landed:
      // the positions kept from an earlier pinch (or none at all) would make a jump.
      if (m_IsSingleFinger || first.phase == TouchPhase::Began || second.phase == TouchPhase::Began) {
        oldPosition1 = first.position;
        oldPosition2 = second.position;
      }
      if (first.phase == TouchPhase::Moved && second.phase == TouchPhase::Moved) {
        const float dNew = glm::distance(first.position, second.position);
        const float dOld = glm::distance(oldPosition1, oldPosition2);
        oldPosition1 = first.position;
        oldPosition2 = second.position;
        m_IsSingleFinger = false;
        targetDistance -= (dNew - dOld) * dt * mouseSetting.wheelSensitivity;
      }
    }
    for (const Touch& touch : input->touches()) {
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) uiFingers_.erase(touch.fingerId);
    }
    std::erase_if(uiFingers_, [&](int finger) { return input->FindTouch(finger) == nullptr; });
  }

  targetDistance = std::clamp(targetDistance, distanceRange.min, distanceRange.max);
  currentAngles_ = Lerp(currentAngles_, targetAngles, Andamper * dt);
  currentDistance_ = Lerp(currentDistance_, targetDistance, Andamper * dt);
  // After the smoothing: a drag along a locked axis shows for a frame, then glides back.
  if (!canRotation_X) targetAngles.y = 0;
  if (!canRotation_Y) targetAngles.x = 0;

  Node& turned = target ? *target : node();
  turned.transform().SetRotation(EulerToQuat(Vec3(currentAngles_.x, currentAngles_.y, 0)));
  if (Stone) {
    const Vec3 stone = Stone->transform().eulerAngles();
    Stone->transform().SetRotation(EulerToQuat(Vec3(stone.x, turned.transform().eulerAngles().y, stone.z)));
  }
}

}  // namespace burrow::preview
