/*
 * Handles presses of the HUD's open and close buttons. Both run the shared feedback first and then
 * rewrite the door name held by the HUD, so a missing state machine throws before the name
 * changes.
 */
#include "player/door_buttons.h"

#include "battle/door_swing.h"
#include "panels/main_panel.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "player/fsm.h"
#include "shell/services/audio_manager.h"

namespace burrow::player {

namespace {

void PressFeedback(panels::MainPanel& hud, FsmState animation, const Handle<Button>& pressed) {
  shell::AudioManager::GetInstance()->PlaySound("Audios/OpenDoor");
  if (!hud.FsmManager) throw EngineError("door button: the HUD has no player state machine");
  // Comes before hiding the button: if the switch throws, the button stays visible.
  hud.FsmManager->StateSwitch(animation);
  pressed->node().SetActive(false);
}

}  // namespace

void OpenDoorPressed(panels::MainPanel& hud) {
  PressFeedback(hud, FsmState::OpenDoor, hud.OpenDoorBtn);
  // Read before the name is overwritten; it only decides whether the change is logged.
  const bool wasShut = battle::CommandOf(hud.DoorName) == battle::DoorCommand::Close;
  hud.DoorName = battle::NameCommandedOpen(hud.DoorName);
  if (wasShut) log::Info("门的名字{}", hud.DoorName);
}

void CloseDoorPressed(panels::MainPanel& hud) {
  PressFeedback(hud, FsmState::CloseDoor, hud.CloseDoorBtn);
  // Unlike opening, closing leaves any name alone that isn't commanded open.
  if (battle::CommandOf(hud.DoorName) != battle::DoorCommand::Open) return;
  hud.DoorName = battle::NameCommandedClose(hud.DoorName);
  log::Info("门的名字{}", hud.DoorName);
}

}  // namespace burrow::player
