// The battle HUD: countdown, tip line, joystick area, door buttons, the shape-shift prompt and
// button, the hint button with its flashing light, and pause.
#pragma once

#include "shell/panels/base_panel.h"

#include <functional>
#include <string>

namespace burrow {
class Text;
class Button;
class Image;
}  // namespace burrow

namespace burrow::player {
class FsmManager;
}

namespace burrow::panels {

class MainPanel : public shell::BasePanel {
 public:
  using shell::BasePanel::BasePanel;
  void Start() override;
  void Update() override;
  void End() override;

  // Pressed hint button: filled by the opponent when it is made, emptied by End.
  static std::function<void()>& TipMsgCallBack();

  // Shape-shifting through the HUD's button (implemented with the shape-shift code).
  void ShapeShift();
  void RecoverShape();

  Handle<burrow::Text> P_CountDown() const { return CountDown; }
  Handle<burrow::Button> P_OpenDoorBtn() const { return OpenDoorBtn; }
  Handle<burrow::Button> P_CloseDoorBtn() const { return CloseDoorBtn; }
  Handle<burrow::Node> P_BecomeObj() const { return BecomeObj; }
  Handle<burrow::Text> P_TipMessage() const { return TipMessage; }
  Handle<burrow::Node> P_TipLight() const { return TipLight; }
  const std::string& P_DoorName() const { return DoorName; }
  void P_DoorName(std::string name) { DoorName = std::move(name); }

  Handle<burrow::Node> EasyTouchRange;
  Handle<burrow::Text> CountDown;
  Handle<burrow::Button> OpenDoorBtn;
  Handle<burrow::Button> CloseDoorBtn;
  Handle<burrow::Node> BecomeObj;
  Handle<burrow::Text> TipMessage;
  Handle<burrow::Node> TipLight;
  Handle<burrow::Node> TipLight_Inter;
  std::string DoorName;
  player::FsmManager* FsmManager = nullptr;
  int ShiftCount = 0;
  Handle<burrow::Node> ShiftedObj;
};

}  // namespace burrow::panels
