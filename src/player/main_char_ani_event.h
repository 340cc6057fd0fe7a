// The rabbit's animation events, delivered by name to the components of its node: the door
// and catch clips return the state machine to standing, and the catch clip's event wins the
// match.
#pragma once

#include "platform/engine/component.h"

namespace burrow::player {

class IMainChar;

class MainCharAniEvent : public Behaviour {
  BURROW_COMPONENT(MainCharAniEvent)
 public:
  void DanceOverEvent();
  void JumpOverEvent();
  void OpenDoorEvent();
  void CloseDoorEvent();
  void CatchEvent();

  IMainChar* Owner = nullptr;  // the rabbit whose clips these are, set as it is made

 protected:
  void Awake() override;

 private:
  void BackToIdle();
};

}  // namespace burrow::player
