// What the HUD and the characters offer one another within a match. Each side sees the other
// only through these, so the player, the opponent and the HUD build without one another; the
// battle flow, which builds all three, hands each the others' offers through the match state.
#pragma once

#include "match/door_swing.h"
#include "match/i_char.h"
#include "match/match_outcome.h"
#include "platform/engine/handle.h"

#include <string>

namespace burrow::match {

// What the HUD offers the characters and their controls.
class IHud {
 public:
  virtual ~IHud() = default;
  // The tip line's text ("" clears it).
  virtual void ShowTip(const std::string& text) = 0;
  // The shape-shift prompt beside its button.
  virtual void ShowShapeShiftPrompt(bool shown) = 0;
  virtual void ShowDoorButton(DoorButton button, bool shown) = 0;
  // The door the player's ray rests on, with its state suffix; the door buttons rename it.
  virtual std::string& DoorName() = 0;
  // The pause panel, as its button brings it up.
  virtual void ShowPause() = 0;
  // The result panel of `result` fades in over the match, which then freezes.
  virtual void ShowResult(MatchResult result) = 0;
  // A count in the middle of the screen that fades within its second: the seeker's entry.
  virtual void ShowEntryCue(const std::string& count) = 0;
  // The opening tip has ended: the first-match guide, if it shows, fades.
  virtual void OpeningTipEnded() = 0;
  // A button of the HUD (or, `onPausePanel`, of the pause panel) for keys to press; empty
  // when it has none of that name.
  virtual Handle<Node> Button(bool onPausePanel, const std::string& name) const = 0;
};

// What the player's side offers the HUD: the controls its widgets carry and its buttons' presses.
class IPlayerControls {
 public:
  virtual ~IPlayerControls() = default;
  // The joystick on the HUD's touch area and the keyboard and pad on the HUD itself.
  virtual void AttachControls(Node& touchArea, Node& hud) = 0;
  virtual void OpenDoorPressed() = 0;
  virtual void CloseDoorPressed() = 0;
  virtual void ShapeShiftPressed() = 0;
};

// The player's character as the opponent sees it: where it is, whether its body shows or it
// hides as a prop, and how the opponent ends the match.
class IPlayerChar : public IChar {
 public:
  using IChar::IChar;
  // The match is lost: the opponent caught the player.
  virtual void GameOver() = 0;

  Handle<burrow::Node> MainCharEntity;   // "Entity": the body, inactive while shape-shifted
  Handle<burrow::Node> CurrentShiftObj;  // the prop copy the player turned into last
};

}  // namespace burrow::match
