// The shape-shift's rules that need no running game: which prop is offered, and what a press
// of the button does.
#pragma once

#include "platform/engine/handle.h"

#include <vector>

namespace burrow {
class Node;
}

namespace burrow::player {

// A prop is offered while it stands in this box in front of the player's node: ahead by less
// than 2, less than 1 to either side, from 1 below to less than 2 above.
inline constexpr float kPropBoxLength = 2;
inline constexpr float kPropBoxWidth = 2;
inline constexpr float kPropBoxHeight = 2;
inline constexpr float kPropBoxDrop = 1;

// The first of `props`, in their order, inside the box; empty when none is.
Handle<Node> FirstPropInRange(const Node& player, const std::vector<Handle<Node>>& props);

// Odd presses turn the rabbit into the prop, even presses turn it back.
enum class ShiftPress { Become, Recover };
// Counts one press.
ShiftPress CountShiftPress(int& shiftCount);

}  // namespace burrow::player
