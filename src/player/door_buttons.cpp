/*
 * Carries out a press on either of the HUD's door buttons. Both handlers run the shared feedback
 * first, then rewrite the HUD's remembered door name in place through the reference `DoorName()`
 * returns. Opening always writes the name, while closing does so only if it still reads as open.
 */
#include "player/door_buttons.h"

#include "match/door_swing.h"
#include "match/match_offers.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "player/fsm.h"
#include "shell/services/audio_manager.h"

namespace burrow::player {

namespace {

void PressFeedback(Engine& engine, match::IHud& hud, FsmManager* machine, FsmState animation, match::DoorButton pressed) {
  shell::AudioManager::GetInstance(engine)->PlaySound("Audios/OpenDoor");
  // Throwing here leaves the button showing and the door name as it was, since both handlers
  // change the name only after this returns.
  if (!machine) throw EngineError("door button: the HUD has no player state machine");
  machine->StateSwitch(animation);
  hud.ShowDoorButton(pressed, false);
}

}  // namespace

void OpenDoorPressed(Engine& engine, match::IHud& hud, FsmManager* machine) {
  PressFeedback(engine, hud, machine, FsmState::OpenDoor, match::DoorButton::Open);
  std::string& door = hud.DoorName();
  // Read before the next line overwrites the name, so only a change from shut is logged.
  const bool wasShut = match::CommandOf(door) == match::DoorCommand::Close;
  door = match::NameCommandedOpen(door);
  if (wasShut) log::Info("门的名字{}", door);
}

void CloseDoorPressed(Engine& engine, match::IHud& hud, FsmManager* machine) {
  PressFeedback(engine, hud, machine, FsmState::CloseDoor, match::DoorButton::Close);
  std::string& door = hud.DoorName();
  if (match::CommandOf(door) != match::DoorCommand::Open) return;
  door = match::NameCommandedClose(door);
  log::Info("门的名字{}", door);
}

}  // namespace burrow::player
