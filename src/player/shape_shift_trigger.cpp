// The player's prop-proximity test, run every frame by the builder's steps.
#include "battle/battle_facade.h"
#include "battle/level_tables.h"
#include "platform/engine/log.h"
#include "platform/ui/text.h"
#include "player/i_main_char.h"
#include "player/shape_shift_rules.h"

namespace burrow::player {

void IMainChar::JudgeTrigger(const std::vector<Handle<burrow::Node>>& props) {
  if (props.empty()) return;
  const battle::BattleFacade& facade = battle::BattleFacade::GetInstance();
  Text& tip = *facade.GetTipMessage();
  burrow::Node& prompt = *facade.GetBecomeObj();
  const Handle<burrow::Node> prop = FirstPropInRange(*Node, props);
  if (!prop) {
    tip.SetText("");
    prompt.SetActive(false);
    return;
  }
  tip.SetText(battle::TipMainCharMsgs::TipMsg(MainCharEntity->activeSelf() ? "StartBecome" : "RecoverBecome"));
  prompt.SetActive(true);
  // Kept when the player walks away: a later press still turns into the last prop offered.
  ShiftingObjName = prop->name();
  log::Info("可变身物体名字" + ShiftingObjName);
}

}  // namespace burrow::player
