/*
 * Keeps a door's state in its node name: the suffix alone decides which swing is commanded and
 * which button may be offered, while for a suffixed door the angle decides whether that button
 * shows yet. Renaming replaces the suffix, and the swing step then turns the door a little each
 * frame, with the progress held by the caller.
 */
#include "match/door_swing.h"

#include "platform/engine/transform.h"

namespace burrow::match {

namespace {

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string WithoutEvery(std::string_view text, std::string_view part) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    // `part` must not be empty: an empty one would match at once and never advance.
    if (text.substr(at, part.size()) == part) {
      at += part.size();
    } else {
      out.push_back(text[at++]);
    }
  }
  return out;
}

}  // namespace

DoorCommand CommandOf(std::string_view doorName) {
  if (EndsWith(doorName, kDoorOpenSuffix)) return DoorCommand::Open;
  if (EndsWith(doorName, kDoorCloseSuffix)) return DoorCommand::Close;
  return DoorCommand::None;
}

std::string NameCommandedOpen(std::string_view doorName) {
  // "DoorClose" becomes "DoorOpen"; without the removal the suffixes would pile up.
  const std::string base = EndsWith(doorName, kDoorCloseSuffix) ? WithoutEvery(doorName, kDoorCloseSuffix)
                                                                 : std::string(doorName);
  return base + std::string(kDoorOpenSuffix);
}

std::string NameCommandedClose(std::string_view doorName) {
  if (!EndsWith(doorName, kDoorOpenSuffix)) return std::string(doorName);
  return WithoutEvery(doorName, kDoorOpenSuffix) + std::string(kDoorCloseSuffix);
}

DoorOffer OfferFor(std::string_view doorName, float eulerY) {
  switch (CommandOf(doorName)) {
    case DoorCommand::Open:
      // At 45 degrees no button shows, yet the swing is still reported.
      return {eulerY >= 80 ? DoorButton::Close : DoorButton::None, DoorCommand::Open};
    case DoorCommand::Close:
      return {eulerY <= 10 ? DoorButton::Open : DoorButton::None, DoorCommand::Close};
    case DoorCommand::None:
      break;
  }
  return {DoorButton::Open, DoorCommand::None};
}

bool StepDoorSwing(Transform& door, float targetY, float& progress, float deltaTime, float doorSpeed) {
  const Quat current = door.rotation();
  const Vec3 euler = QuatToEuler(current);
  const Quat target = EulerToQuat(Vec3(euler.x, targetY, euler.z));
  progress += deltaTime * doorSpeed;
  // Each step starts from the present rotation: with steps of 0.25, about 75%, 37.5%, 9.4% and
  // then 0% of the way is left.
  door.SetRotation(Lerp(current, target, progress));
  if (progress < 1) return false;
  progress = 0;
  return true;
}

}  // namespace burrow::match
