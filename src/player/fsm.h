// The player's animation state machine: six states, each writing its number to the animator's
// "StateIndex" when entered.
#pragma once

#include "platform/engine/handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace burrow {
class Animator;
}

namespace burrow::player {

enum class FsmState : std::int32_t { Idle, Walk, WalkBack, OpenDoor, CloseDoor, Catch, MaxValue };

class FsmManager;

class FsmBase {
 public:
  FsmBase(Handle<burrow::Animator> ani, player::FsmManager& manager) : Ani(std::move(ani)), FsmManager(&manager) {}
  virtual ~FsmBase() = default;
  virtual void OnEnter() = 0;
  virtual void OnUpdate() = 0;
  virtual void OnExit() = 0;

  Handle<burrow::Animator> Ani;
  player::FsmManager* FsmManager;  // the machine that holds this state
};

class FsmManager {
 public:
  explicit FsmManager(std::uint8_t stateCount);

  // Appends at the next free index; a full machine ignores the call.
  void AddState(std::unique_ptr<FsmBase> fsm);
  // Leaves the current state (even when it is the target) and enters stateNum % StatesLength.
  void StateSwitch(int stateNum);
  void StateSwitch(FsmState state) { StateSwitch(static_cast<int>(state)); }
  void UpdateState();

  std::vector<std::unique_ptr<FsmBase>> AllStates;
  int StatesLength = 0;
  int StateIndex = -1;
  int CurrentIndex = -1;
};

}  // namespace burrow::player
