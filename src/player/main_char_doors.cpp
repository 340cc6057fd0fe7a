// The rabbit's doors: the ray from "RayPoint" finds the door in front, keeps its remembered
// name on it, offers the HUD's button for it and runs the swings (see battle/door_swing.h).
#include "battle/battle_facade.h"
#include "battle/door_swing.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "player/i_main_char.h"

namespace burrow::player {

namespace {

constexpr float kDoorRayLength = 1.0f;

void SetButtonShown(const Handle<Button>& button, bool shown) { button->node().SetActive(shown); }

}  // namespace

void IMainChar::ShootRayControlDoor(float doorSpeed) {
  const battle::BattleFacade& facade = battle::BattleFacade::GetInstance();
  const Transform& ray = RayPoint->transform();
  const auto hit = physics::PhysicsWorld::Current().Raycast(ray.position(), ray.forward(), kDoorRayLength);
  if (hit && hit->node->CompareTag("Door")) {
    burrow::Node& door = *hit->node;
    if (!RayIsHit) {
      facade.SetDoorName(door.name());
      RayIsHit = true;
    }
    // Every frame, so a press of a door button reaches the door, which keeps the name.
    door.SetName(facade.GetDoorName());
    const battle::DoorOffer offer = battle::OfferFor(door.name(), door.transform().eulerAngles().y);
    // A press of the other button ends the running swing: the hold-open swing restarts every
    // frame the ray rests on an open door, and would fight the close press (and the other way).
    if (offer.swing == battle::DoorCommand::Open) {
      if (IsCloseDoor) {
        IsCloseDoor = false;
        CloseDoorTime = 0;
      }
      IsOpenDoor = true;
      Door_Inter = Handle<burrow::Node>(&door);
    } else if (offer.swing == battle::DoorCommand::Close) {
      if (IsOpenDoor) {
        IsOpenDoor = false;
        OpenDoorTime = 0;
      }
      IsCloseDoor = true;
      Door_Inter = Handle<burrow::Node>(&door);
    }
    if (offer.button == battle::DoorButton::Open) SetButtonShown(facade.GetOpenDoorBtn(), true);
    if (offer.button == battle::DoorButton::Close) SetButtonShown(facade.GetCloseDoorBtn(), true);
  } else {
    SetButtonShown(facade.GetOpenDoorBtn(), false);
    SetButtonShown(facade.GetCloseDoorBtn(), false);
    RayIsHit = false;
  }
  OpenDoorLogic(doorSpeed);
  CloseDoorLogic(doorSpeed);
}

void IMainChar::OpenDoorLogic(float doorSpeed) {
  if (!IsOpenDoor) return;
  const float dt = Engine::Current().time().deltaTime();
  if (battle::StepDoorSwing(Door_Inter->transform(), battle::kDoorOpenY, OpenDoorTime, dt, doorSpeed))
    IsOpenDoor = false;
}

void IMainChar::CloseDoorLogic(float doorSpeed) {
  if (!IsCloseDoor) return;
  log::Info("去关门{}", Door_Inter->transform().eulerAngles().y);
  const float dt = Engine::Current().time().deltaTime();
  if (battle::StepDoorSwing(Door_Inter->transform(), battle::kDoorShutY, CloseDoorTime, dt, doorSpeed))
    IsCloseDoor = false;
}

}  // namespace burrow::player
