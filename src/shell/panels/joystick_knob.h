// The on-screen joystick the start screen and the battle both show, as a base their
// components derive from: on a touch area, the base ("BgImg", a direct child) appears under
// the finger that presses, and its knob ("InsideIcon") follows the finger within a circle of
// `Radius` canvas units about its rest place (pixels times the canvas's scale, as the base's
// ring is drawn). The HUD is an overlay canvas, where a UI node's world position is its screen
// position, so knob and finger compare directly.
#pragma once

#include "platform/engine/error.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/node.h"
#include "platform/ui/rect_transform.h"
#include "shell/panels/find_tool.h"
#include "shell/panels/pos_trans_tool.h"

namespace burrow::shell {

class JoystickKnob {
 public:
  Handle<RectTransform> CurrentTouch;  // the base, "BgImg"
  Handle<Node> TouchControl;           // the knob, "InsideIcon" below the base (its transform moves)
  Vec2 OriginalPoint{0};               // the knob's local rest position
  Vec2 DragOriginal{0};                // the knob's world position at the last press: the circle's centre
  float Radius = 150.0f;
  Vec2 localPos{0};  // the last press in the touch area's local coordinates

  // Where the knob goes for a pointer at `pointer`: under the finger inside the circle, else
  // on the circle towards the finger.
  static Vec2 KnobPoint(const Vec2& centre, const Vec2& pointer, float radius) {
    const Vec2 v = pointer - centre;
    const float distance = glm::length(v);
    return distance <= radius ? pointer : centre + v / distance * radius;
  }

 protected:
  // At wake-up: finds the base and the knob below `area` and hides the base. A failed search
  // has logged its error and leaves the handles empty; the handlers then fail on use.
  void FindKnob(Node& area) {
    CurrentTouch = FindUITool::FindUIComponent<RectTransform>(area, "BgImg");
    if (!CurrentTouch) return;
    // The knob is looked up before its base is hidden: the search visits active nodes only.
    const Handle<Node> knob = FindTool::ToFindChild(CurrentTouch->node(), "InsideIcon");
    CurrentTouch->node().SetActive(false);
    if (!knob) return;
    TouchControl = knob;
    OriginalPoint = Vec2(knob->transform().localPosition());
    DragOriginal = Vec2(knob->transform().position());
    Radius = 150.0f;
  }

  // The base jumps under the finger with the knob at rest in it.
  void PressKnob(Node& area, const Vec2& screen) {
    RectTransform& base = Base();
    Transform& knob = Knob();
    base.node().SetActive(true);
    const Handle<RectTransform> rect = area.GetComponent<RectTransform>();
    if (!rect) throw EngineError("joystick: the touch area has no rect");
    // Overlay canvas: no camera.
    localPos = PosTransTool::ScreenToUI(*rect, Vec3(screen, 0.0f), nullptr);
    base.node().transform().SetLocalPosition(Vec3(localPos, 0.0f));
    knob.SetLocalPosition(Vec3(OriginalPoint, 0.0f));
    DragOriginal = Vec2(knob.position());
  }

  void DragKnob(const Vec2& screen) {
    // The base's world scale is its canvas's: the circle grows with the ring it is drawn in.
    const float scale = Base().transform().lossyScale().x;
    Knob().SetPosition(Vec3(KnobPoint(DragOriginal, screen, Radius * scale), 0.0f));
  }

  void ReleaseKnob() {
    Knob().SetLocalPosition(Vec3(OriginalPoint, 0.0f));
    Base().node().SetActive(false);
  }

 private:
  RectTransform& Base() const {
    if (!CurrentTouch) throw EngineError("joystick: no base \"BgImg\"");
    return *CurrentTouch;
  }
  Transform& Knob() const {
    if (!TouchControl) throw EngineError("joystick: no knob \"InsideIcon\"");
    return TouchControl->transform();
  }
};

}  // namespace burrow::shell
