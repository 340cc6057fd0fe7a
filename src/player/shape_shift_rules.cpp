#include "player/shape_shift_rules.h"

#include "battle/trigger_box.h"
#include "platform/engine/node.h"

namespace burrow::player {

Handle<Node> FirstPropInRange(const Node& player, const std::vector<Handle<Node>>& props) {
  const battle::TriggerBox box{kPropBoxLength, kPropBoxWidth, kPropBoxHeight, kPropBoxDrop};
  const Transform& user = player.transform();
  for (const Handle<Node>& prop : props)
    if (battle::IsInTriggerBox(user.position(), user.rotation(), prop->transform().position(), box)) return prop;
  return {};
}

ShiftPress CountShiftPress(int& shiftCount) {
  ++shiftCount;
  return shiftCount % 2 != 0 ? ShiftPress::Become : ShiftPress::Recover;
}

}  // namespace burrow::player
