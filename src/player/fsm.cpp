/*
 * Holds the states in numbered slots and moves between them, calling exit on the old one before
 * enter on the new. States must be added in FsmState order, since a switch uses the enum's number
 * as the slot index.
 */
#include "player/fsm.h"

#include "platform/anim/animator.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"

namespace burrow::player {

FsmManager::FsmManager(std::uint8_t stateCount) : AllStates(stateCount), StatesLength(stateCount) {}

void FsmManager::AddState(std::unique_ptr<FsmBase> fsm) {
  // With six slots, the sixth state lands at index 5 and a seventh is dropped.
  if (StateIndex >= StatesLength - 1) return;
  AllStates[++StateIndex] = std::move(fsm);
}

void FsmManager::StateSwitch(int stateNum) {
  if (StatesLength == 0) throw EngineError("state switch on a machine without slots");
  // Truncating remainder: a negative number stays negative and names no slot.
  const int target = stateNum % StatesLength;
  // Checked before the old state exits, so a bad number leaves the machine as it was. With six
  // slots, 8 means slot 2, while -1 throws.
  if (target < 0 || !AllStates[target])
    throw EngineError("state switch to " + std::to_string(stateNum) + ", which has no state");
  if (CurrentIndex != -1) AllStates[CurrentIndex]->OnExit();
  CurrentIndex = target;
  AllStates[target]->OnEnter();
}

void FsmManager::UpdateState() {
  if (CurrentIndex != -1) AllStates[CurrentIndex]->OnUpdate();
}

void ShowStateIndex(const Handle<burrow::Animator>& ani, int index) { ani->SetInteger("StateIndex", index); }

void FsmCloseDoor::OnEnter() {
  log::Info("关门");
  FsmAnimState::OnEnter();
}

void FsmCatch::OnEnter() {
  log::Info("抓人");
  FsmAnimState::OnEnter();
}

}  // namespace burrow::player
