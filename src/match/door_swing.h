// The house's doors as both characters use them. A door's node name carries the state it was
// last commanded to: its base name (never operated this match), base + "Open" (opening or
// open) or base + "Close" (closing or shut). A door turns about its vertical axis: world Euler
// y 0 is shut, 90 is open. A swing is run by the character that last took hold of the door:
// each frame its progress grows by frame time x door speed and the door turns that fraction of
// the way that is left from where it stands, so it arrives exactly when progress reaches 1
// (1 / speed seconds).
#pragma once

#include "platform/engine/math.h"

#include <string>
#include <string_view>

namespace burrow {
class Transform;
}

namespace burrow::match {

inline constexpr std::string_view kDoorOpenSuffix = "Open";
inline constexpr std::string_view kDoorCloseSuffix = "Close";
inline constexpr float kDoorOpenY = 90;
inline constexpr float kDoorShutY = 0;

enum class DoorCommand { None, Open, Close };

// The command a door's name carries.
DoorCommand CommandOf(std::string_view doorName);

// The name after an open command: a name ending in "Close" loses every "Close" and gains
// "Open"; any other name gains "Open".
std::string NameCommandedOpen(std::string_view doorName);
// The name after a close command: a name ending in "Open" loses every "Open" and gains
// "Close"; any other name stays as it is.
std::string NameCommandedClose(std::string_view doorName);

enum class DoorButton { None, Open, Close };

// What the player's door ray makes of the door it rests on: the button the HUD offers and
// the swing the name commands.
struct DoorOffer {
  DoorButton button = DoorButton::None;
  DoorCommand swing = DoorCommand::None;
  bool operator==(const DoorOffer&) const = default;
};
// `eulerY` is the door's world Euler y in [0, 360). A door named open offers closing once it
// is 80 or more; one named shut offers opening once it is 10 or less (a door turned slightly
// past shut, just below 360, is not shut yet).
DoorOffer OfferFor(std::string_view doorName, float eulerY);

// One frame of a swing of `door` towards world Euler y `targetY` (x and z as the door has
// them). Returns true when the swing finished in this frame; `progress` is then back at 0.
bool StepDoorSwing(Transform& door, float targetY, float& progress, float deltaTime, float doorSpeed);

}  // namespace burrow::match
