/*
 * Turns contacts into log lines: an enter sets a flag that the next update logs and clears, an
 * exit logs at once.
 */
#include "player/trigger.h"

#include "platform/engine/log.h"

namespace burrow::player {

void Trigger::TriggerLogic() {
  if (!IsTrigger) return;
  log::Info("进入");
  IsTrigger = false;
}

void Trigger::OnTriggerEnter(const physics::TriggerContact&) { IsTrigger = true; }

void Trigger::OnTriggerExit(const physics::TriggerContact&) {
  IsTrigger = false;
  log::Info("出来");
}

}  // namespace burrow::player
