// The player's prop-proximity test, run every frame by the builder's steps.
#include "match/level_tables.h"
#include "match/match_offers.h"
#include "match/match_state.h"
#include "platform/engine/log.h"
#include "player/i_main_char.h"
#include "player/shape_shift_rules.h"

namespace burrow::player {

void IMainChar::JudgeTrigger(const std::vector<Handle<burrow::Node>>& props) {
  if (props.empty()) return;
  match::IHud& hud = match().hud();
  const Handle<burrow::Node> prop = FirstPropInRange(*Node, props);
  if (!prop) {
    hud.ShowTip("");
    hud.ShowShapeShiftPrompt(false);
    return;
  }
  hud.ShowTip(match::TipMainCharMsgs::TipMsg(MainCharEntity->activeSelf() ? "StartBecome" : "RecoverBecome"));
  hud.ShowShapeShiftPrompt(true);
  // Kept when the player walks away: a later press still turns into the last prop offered.
  ShiftingObjName = prop->name();
  log::Info("可变身物体名字" + ShiftingObjName);
}

}  // namespace burrow::player
