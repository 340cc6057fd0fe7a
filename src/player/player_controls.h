// The player's side of the HUD: the joystick and the keys the HUD carries, and the presses of
// its door and shape-shift buttons, played on the match's rabbit.
#pragma once

#include "match/match_offers.h"

namespace burrow::player {

class DesktopControls;
class EasyTouch;
class IMainChar;

class PlayerControls : public match::IPlayerControls {
 public:
  explicit PlayerControls(IMainChar& mc) : mc_(mc) {}
  // The controls on the HUD outlive these when the match's systems go first: they let go here.
  ~PlayerControls() override;
  PlayerControls(const PlayerControls&) = delete;
  PlayerControls& operator=(const PlayerControls&) = delete;
  void AttachControls(Node& touchArea, Node& hud) override;
  void OpenDoorPressed() override;
  void CloseDoorPressed() override;
  void ShapeShiftPressed() override;

 private:
  IMainChar& mc_;
  Handle<EasyTouch> stick_;
  Handle<DesktopControls> keys_;
};

}  // namespace burrow::player
