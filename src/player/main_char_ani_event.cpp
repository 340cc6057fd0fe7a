/*
 * Turns the animation events named in IMainChar::AddAniEvent, and two more for dance and jump,
 * into state machine switches.
 */
#include "player/main_char_ani_event.h"

#include "battle/battle_facade.h"
#include "platform/engine/log.h"
#include "player/fsm.h"

namespace burrow::player {

namespace {

// Goes through the facade because the component holds no reference to the character.
void BackToIdle() { battle::BattleFacade::GetInstance().GetFsmManager().StateSwitch(FsmState::Idle); }

}  // namespace

void MainCharAniEvent::Awake() {
  // The strings are the link to the clips: renaming one means renaming the event added to the clip
  // as well.
  OnMessage("DanceOverEvent", [this] { DanceOverEvent(); });
  OnMessage("JumpOverEvent", [this] { JumpOverEvent(); });
  OnMessage("OpenDoorEvent", [this] { OpenDoorEvent(); });
  OnMessage("CloseDoorEvent", [this] { CloseDoorEvent(); });
  OnMessage("CatchEvent", [this] { CatchEvent(); });
}

void MainCharAniEvent::DanceOverEvent() { BackToIdle(); }

void MainCharAniEvent::JumpOverEvent() { BackToIdle(); }

void MainCharAniEvent::OpenDoorEvent() {
  log::Info("Open事件触发");
  BackToIdle();
}

void MainCharAniEvent::CloseDoorEvent() {
  log::Info("Close事件触发");
  BackToIdle();
}

void MainCharAniEvent::CatchEvent() {
  log::Info("Catch事件触发");
  // The character is returned to idle before the win is requested.
  BackToIdle();
  battle::BattleFacade::GetInstance().GetGameWin();
}

}  // namespace burrow::player
