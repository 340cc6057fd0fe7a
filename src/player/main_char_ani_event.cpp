/*
 * Binds the clips' event names to handlers that put the rabbit's state machine back in Idle
 * through Owner; the catch handler then also reports the win.
 */
#include "player/main_char_ani_event.h"

#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "player/fsm.h"
#include "player/i_main_char.h"

namespace burrow::player {

namespace {

// Owner is read when an event arrives, not in Awake, so it may be set after the component is added
// but must be set before a clip fires.
IMainChar& Rabbit(IMainChar* owner) {
  if (!owner) throw EngineError("MainCharAniEvent: no character owns these clips");
  return *owner;
}

}  // namespace

void MainCharAniEvent::BackToIdle() { Rabbit(Owner).P_FsmManager().StateSwitch(FsmState::Idle); }

void MainCharAniEvent::Awake() {
  // Events are matched by these strings, so a renamed handler still answers to the old name.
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
  BackToIdle();
  Rabbit(Owner).GameWin();
}

}  // namespace burrow::player
