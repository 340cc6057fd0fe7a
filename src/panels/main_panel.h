// The battle HUD: countdown, tip line, joystick area, door buttons, the shape-shift prompt and
// button, the hint button with its flashing light, and pause. The hint and the shape-shift are
// skills with a five-second cool-down shown as a fill that empties over the button.
#pragma once

#include "panels/coach_marks.h"
#include "panels/hint_timers.h"
#include "shell/panels/base_panel.h"

#include <array>
#include <functional>
#include <string>

namespace burrow {
class Text;
class Button;
class Image;
}  // namespace burrow

namespace burrow::match {
class MatchState;
class IPlayerControls;
}

namespace burrow::panels {

// One skill button's cool-down: running, seconds left, the full time, and the image whose
// fill shows it.
struct SkillEntry {
  bool isStart = false;
  float coolingTime = 5;
  float notChangeTime = 5;
  Handle<burrow::Image> image;
};

class MainPanel : public shell::BasePanel {
 public:
  using shell::BasePanel::BasePanel;
  void Start() override;
  void Update() override;
  void End() override;

  // The hint button's press: the light on, the cool-down, five seconds of hint text.
  void LightTipCallBack();
  // One frame of a skill's cool-down on its button's image.
  void SkillCooling(bool& isStart, float& coolingTime, float notChangeTime, const Handle<burrow::Image>& image);
  // One frame of a pressed hint: its text, and the overlay and advert once.
  void LightMsgTip(bool& isStart);
  // The light flashes while the hint is ready.
  void LightFlash();
  // The first-match guide over this HUD: shown when it is due for `mode`, ended (seen, and
  // fading) when the opening tip or the match ends.
  void ShowCoachMarks(progress::MatchMode mode);
  void EndCoachMarks();

  Handle<burrow::Node> EasyTouchRange;   // "EasyTouch_Inter": the joystick's touch area
  Handle<burrow::Text> CountDown;        // "CountDown_Inter"
  Handle<burrow::Button> OpenDoorBtn;    // "OpenDoorBtn_Inter"
  Handle<burrow::Button> CloseDoorBtn;   // "CloseDoorBtn_Inter"
  Handle<burrow::Node> BecomeObj;        // "Become_Inter": the shape-shift prompt
  Handle<burrow::Text> TipMessage;       // "TipMessage_Inter": the tip line
  Handle<burrow::Node> TipLight;         // "Tips_Inter": its first child is the hint's light
  Handle<burrow::Node> TipLight_Inter;   // "TipsBtn_Inter": the hint button, its image the fill
  std::string DoorName;                  // the door faced, with its state suffix
  std::array<SkillEntry, 2> Skills;      // 0: the hint button, 1: the shape-shift button
  // The match it shows, given by the battle before the HUD starts; its hint handler (the
  // match's TipMsgCallBack) is emptied by End.
  match::MatchState* Match = nullptr;
  Handle<burrow::Node> tipPanel;         // the direct child "TipPanel": the hint's overlay
  Handle<CoachMarks> Guide;              // the first-match guide while it shows
  bool IsTipShow = false;
  LightFlashPhase Flash;                 // LightFlashTimer and its two phase ends
  HintTextTimer HintText;                // TipShowTimer, TipShowTime and tipOpen

 private:
  // The first child of the hint's light node; EngineError when the template has none.
  burrow::Node& Light() const;
  // The player's controls the HUD's buttons press; EngineError without them.
  match::IPlayerControls& Controls() const;
  match::MatchState& Shown() const;  // EngineError without a match
};

}  // namespace burrow::panels
