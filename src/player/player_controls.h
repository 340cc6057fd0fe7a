// The player's side of the HUD: the joystick and the keys the HUD carries, and the presses of
// its door and shape-shift buttons, played on the match's rabbit.
#pragma once

#include "match/match_offers.h"

namespace burrow::player {

class IMainChar;

class PlayerControls : public match::IPlayerControls {
 public:
  explicit PlayerControls(IMainChar& mc) : mc_(mc) {}
  void AttachControls(Node& touchArea, Node& hud) override;
  void OpenDoorPressed() override;
  void CloseDoorPressed() override;
  void ShapeShiftPressed() override;

 private:
  IMainChar& mc_;
};

}  // namespace burrow::player
