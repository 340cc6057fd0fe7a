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

// Raises EngineError for an empty animator or one without "StateIndex".
void ShowStateIndex(const Handle<burrow::Animator>& ani, int index);

// A state whose entry shows its animation: the animator's "StateIndex" := its number, which
// selects the clip of the same name. Nothing happens on update or exit.
template <FsmState S>
class FsmAnimState : public FsmBase {
 public:
  using FsmBase::FsmBase;
  void OnEnter() override { ShowStateIndex(Ani, static_cast<int>(S)); }
  void OnUpdate() override {}
  void OnExit() override {}
};

class FsmIdle final : public FsmAnimState<FsmState::Idle> {
  using FsmAnimState::FsmAnimState;
};
class FsmWalk final : public FsmAnimState<FsmState::Walk> {
  using FsmAnimState::FsmAnimState;
};
class FsmWalkBack final : public FsmAnimState<FsmState::WalkBack> {
  using FsmAnimState::FsmAnimState;
};
class FsmOpenDoor final : public FsmAnimState<FsmState::OpenDoor> {
  using FsmAnimState::FsmAnimState;
};
class FsmCloseDoor final : public FsmAnimState<FsmState::CloseDoor> {
 public:
  using FsmAnimState::FsmAnimState;
  void OnEnter() override;  // logs "关门" first
};
class FsmCatch final : public FsmAnimState<FsmState::Catch> {
 public:
  using FsmAnimState::FsmAnimState;
  void OnEnter() override;  // logs "抓人" first
};

}  // namespace burrow::player
