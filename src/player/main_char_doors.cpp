// The rabbit's doors: the ray from "RayPoint" finds the door in front, keeps its remembered
// name on it, offers the HUD's button for it and runs the swings (see match/door_swing.h).
#include "match/door_swing.h"
#include "match/match_offers.h"
#include "match/match_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/physics/physics_world.h"
#include "player/i_main_char.h"

namespace burrow::player {

namespace {

constexpr float kDoorRayLength = 1.0f;

}  // namespace

void IMainChar::ShootRayControlDoor(float doorSpeed) {
  match::IHud& hud = match().hud();
  const Transform& ray = RayPoint->transform();
  const auto hit = physics::PhysicsWorld::Current().Raycast(ray.position(), ray.forward(), kDoorRayLength);
  if (hit && hit->node->CompareTag("Door")) {
    burrow::Node& door = *hit->node;
    if (!RayIsHit) {
      hud.DoorName() = door.name();
      RayIsHit = true;
    }
    // Every frame, so a press of a door button reaches the door, which keeps the name.
    door.SetName(hud.DoorName());
    const match::DoorOffer offer = match::OfferFor(door.name(), door.transform().eulerAngles().y);
    // A press of the other button ends the running swing: the hold-open swing restarts every
    // frame the ray rests on an open door, and would fight the close press (and the other way).
    if (offer.swing == match::DoorCommand::Open) {
      if (IsCloseDoor) {
        IsCloseDoor = false;
        CloseDoorTime = 0;
      }
      IsOpenDoor = true;
      Door_Inter = Handle<burrow::Node>(&door);
    } else if (offer.swing == match::DoorCommand::Close) {
      if (IsOpenDoor) {
        IsOpenDoor = false;
        OpenDoorTime = 0;
      }
      IsCloseDoor = true;
      Door_Inter = Handle<burrow::Node>(&door);
    }
    if (offer.button == match::DoorButton::Open) hud.ShowDoorButton(match::DoorButton::Open, true);
    if (offer.button == match::DoorButton::Close) hud.ShowDoorButton(match::DoorButton::Close, true);
  } else {
    hud.ShowDoorButton(match::DoorButton::Open, false);
    hud.ShowDoorButton(match::DoorButton::Close, false);
    RayIsHit = false;
  }
  OpenDoorLogic(doorSpeed);
  CloseDoorLogic(doorSpeed);
}

void IMainChar::OpenDoorLogic(float doorSpeed) {
  if (!IsOpenDoor) return;
  const float dt = engine().time().deltaTime();
  if (match::StepDoorSwing(Door_Inter->transform(), match::kDoorOpenY, OpenDoorTime, dt, doorSpeed))
    IsOpenDoor = false;
}

void IMainChar::CloseDoorLogic(float doorSpeed) {
  if (!IsCloseDoor) return;
  log::Info("去关门{}", Door_Inter->transform().eulerAngles().y);
  const float dt = engine().time().deltaTime();
  if (match::StepDoorSwing(Door_Inter->transform(), match::kDoorShutY, CloseDoorTime, dt, doorSpeed))
    IsCloseDoor = false;
}

}  // namespace burrow::player
