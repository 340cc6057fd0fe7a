/*
 * Picks the offered prop by list order, not by distance, and tells presses apart by parity.
 */
#include "player/shape_shift_rules.h"

#include "match/i_char.h"

namespace burrow::player {

Handle<Node> FirstPropInRange(const Node& player, const std::vector<Handle<Node>>& props) {
  for (const Handle<Node>& prop : props)
    if (match::IChar::IsLocateTriggerArea_Rec(player, *prop, kPropBoxLength, kPropBoxWidth, kPropBoxHeight, kPropBoxDrop))
      return prop;
  return {};
}

ShiftPress CountShiftPress(int& shiftCount) {
  ++shiftCount;
  // The count is raised first, so from 0 the first press gives 1, Become, and the second 2,
  // Recover.
  return shiftCount % 2 != 0 ? ShiftPress::Become : ShiftPress::Recover;
}

}  // namespace burrow::player
