// Leads the player to the hint marker: while the marker is off-screen or behind walls (a ray
// from the camera meets something before it), the HUD's arrow "HintEdgeArrow" stands at the
// screen's edge and points to it; otherwise the arrow hides. The marker comes from the match
// state; the rules are match::HintGuide's. Runs after the camera has followed the rabbit.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace burrow {
class Node;
class RectTransform;
}  // namespace burrow

namespace burrow::match {
class MatchState;
}

namespace burrow::panels {

class HintEdgeGuide : public Behaviour {
  BURROW_COMPONENT(HintEdgeGuide)
 public:
  // Given by the HUD as it starts.
  match::MatchState* Match = nullptr;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  // Something other than the characters lies between the camera and `seen`, part of `marker`.
  bool Occluded(const Vec3& eye, const Node& seen, const Node& marker) const;
  Handle<Node> arrow_;
  // The arrow keeps below the countdown plate and the tip line, above the hint button.
  Handle<RectTransform> plate_;
  Handle<RectTransform> tipLine_;
  Handle<RectTransform> buttons_;
};

}  // namespace burrow::panels
