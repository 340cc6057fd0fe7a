// The small behaviours the front-end templates carry: the start screen's display-only
// joystick, the privacy and service buttons, the pausing notice and the numbered test buttons.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/pointer_events.h"
#include "shell/panels/joystick_knob.h"

#include <vector>

namespace burrow {
class Button;
class Node;
class RectTransform;
class Transform;
}  // namespace burrow

namespace burrow::frontend {

// Shows a joystick centred under the finger and keeps its knob within `Radius` of that
// centre. It steers nothing: the battle's joystick does that.
class StartSceneEasyTouch : public Behaviour, public shell::JoystickKnob, public IPointerDownHandler,
                            public IPointerUpHandler, public IDragHandler {
  BURROW_COMPONENT(StartSceneEasyTouch)
 public:
  void OnPointerDown(const PointerEvent& event) override { PressKnob(node(), event.position); }
  void OnDrag(const PointerEvent& event) override { DragKnob(event.position); }
  void OnPointerUp(const PointerEvent&) override { ReleaseKnob(); }

 protected:
  void Awake() override { FindKnob(node()); }
};

// The privacy panel's buttons, bound in templates as messages "Quit", "Hide", "Kefu", "More".
class YinSi : public Behaviour {
  BURROW_COMPONENT(YinSi)
 public:
  void Quit();
  void Hide();
  void Kefu();
  void More();

 protected:
  void Awake() override;
};

// A notice that freezes game time while it is shown; its "Click" (a close button's message)
// resumes time and hides it.
class TipsPanel : public Behaviour {
  BURROW_COMPONENT(TipsPanel)
 public:
  void Click();

 protected:
  void Awake() override;
  void OnEnable() override;
};

// Test buttons "Button0".."Button2": each click logs its index.
class DynamicBtn : public Behaviour {
  BURROW_COMPONENT(DynamicBtn)
 public:
  std::vector<Handle<Button>> Buttons;

 protected:
  void Start() override;
};

}  // namespace burrow::frontend
