// The character preview of the select scene: one-finger drags turn the node that carries it
// (and the pedestal takes the same heading); with canScale, a two-finger pinch drives a
// smoothed distance. Touches over UI belong to the buttons and turn nothing.
//
// Content: {"type": "SliderScreenMainCharRotate", "Stone": "Stone",
//           "canRotation_X": true, "canRotation_Y": false, "canScale": false,
//           "mouseSetting": {"mouseButtonID": 0, "pointerSensitivity": 3, "wheelSensitivity": 10},
//           "angleRange": {"min": -45, "max": 45}, "distanceRange": {"min": 2, "max": 5},
//           "Andamper": 7}
// "Stone" names the pedestal node, found among the active nodes at the first frame.
// pointerSensitivity is degrees per pixel of finger motion.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <set>
#include <string>

namespace burrow {
class Input;
class Node;
}  // namespace burrow

namespace burrow::preview {

struct MouseSetting {
  std::int32_t mouseButtonID = 0;
  float pointerSensitivity = 0;
  float wheelSensitivity = 0;
  MouseSetting(std::int32_t mouseButtonID, float pointerSensitivity, float wheelSensitivity)
      : mouseButtonID(mouseButtonID), pointerSensitivity(pointerSensitivity), wheelSensitivity(wheelSensitivity) {}
};

struct Ranges {
  float min = 0;
  float max = 0;
  Ranges(float min, float max) : min(min), max(max) {}
};

class SliderScreenMainCharRotate : public Behaviour {
  BURROW_COMPONENT(SliderScreenMainCharRotate)
 public:
  bool canRotation_X = true;
  bool canRotation_Y = false;
  bool canScale = false;
  Handle<Node> target;  // this node, from the first frame
  Handle<Node> Stone;
  MouseSetting mouseSetting{0, 3, 10};
  Ranges angleRange{-45, 45};
  Ranges distanceRange{2, 5};
  float Andamper = 7;

  // Smoothed (pitch, yaw) in degrees, and the smoothed distance.
  Vec2 CurrentAngles() const { return currentAngles_; }
  void SetCurrentAngles(const Vec2& angles) { currentAngles_ = angles; }
  float CurrentDistance() const { return currentDistance_; }
  void SetCurrentDistance(float distance) { currentDistance_ = distance; }

  Vec2 targetAngles{0};
  float targetDistance = 0;
  Vec2 oldPosition1{0};
  Vec2 oldPosition2{0};
  bool m_IsSingleFinger = false;

  // The pedestal's node name from content (resolved at the first frame).
  const std::string& stoneName() const { return stoneName_; }

  void Deserialize(const ContentFields& fields) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void GetTargetAngles(const Input& input, int index);
  void AroundByMobileInput();

  Vec2 currentAngles_{0};
  float currentDistance_ = 0;
  std::string stoneName_;
  std::set<int> uiFingers_;  // fingers that came down over UI, until they lift
};

}  // namespace burrow::preview
