// A trigger volume placed in the scene that only tells the log what enters and leaves it. In
// content: {"type": "Trigger"} beside a collider with "isTrigger": true.
#pragma once

#include "platform/engine/component.h"
#include "platform/physics/physics_world.h"

namespace burrow::player {

class Trigger : public Behaviour, public physics::TriggerListener {
  BURROW_COMPONENT(Trigger)
 public:
  // Something entered since the last frame.
  bool IsTrigger = false;

  void TriggerLogic();
  void OnTriggerEnter(const physics::TriggerContact& contact) override;
  void OnTriggerExit(const physics::TriggerContact& contact) override;

 protected:
  void Start() override { IsTrigger = false; }
  void Update() override { TriggerLogic(); }
};

}  // namespace burrow::player
