/*
 * Hands the rabbit's match and state machine to the controls it adds to the HUD, passes button
 * presses on to the door and shape-shift functions, and takes its pointers back when destroyed.
 */
#include "player/player_controls.h"

#include "match/match_state.h"
#include "platform/engine/node.h"
#include "player/desktop_controls.h"
#include "player/door_buttons.h"
#include "player/easy_touch.h"
#include "player/i_main_char.h"
#include "player/shape_shift.h"

namespace burrow::player {

// The components belong to their nodes and may outlive this object, so their raw pointers are
// cleared; a handle is empty if AttachControls never ran.
PlayerControls::~PlayerControls() {
  if (stick_) {
    stick_->Match = nullptr;
    stick_->FsmManager = nullptr;
  }
  if (keys_) keys_->Owner = nullptr;
}

void PlayerControls::AttachControls(Node& touchArea, Node& hud) {
  EasyTouch& stick = touchArea.AddComponent<EasyTouch>();
  // The stick gets the pointer as it is now, so FsmManager must be made before this call.
  stick.Match = mc_.Match;
  stick.FsmManager = mc_.FsmManager.get();
  stick_ = Handle<EasyTouch>(&stick);
  // Keyboard and pad play press the HUD's buttons.
  DesktopControls& keys = hud.AddComponent<DesktopControls>();
  keys.Owner = &mc_;
  keys_ = Handle<DesktopControls>(&keys);
}

void PlayerControls::OpenDoorPressed() { player::OpenDoorPressed(mc_.engine(), mc_.match().hud(), mc_.FsmManager.get()); }
void PlayerControls::CloseDoorPressed() { player::CloseDoorPressed(mc_.engine(), mc_.match().hud(), mc_.FsmManager.get()); }
void PlayerControls::ShapeShiftPressed() { player::ShapeShiftPressed(mc_); }

}  // namespace burrow::player
