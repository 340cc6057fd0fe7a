/*
 * Hides one named node when the "BattleTimerOverCallBack" message arrives, which Awake subscribes
 * to.
 */
#include "panels/time_line_sign.h"

#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"

namespace burrow::panels {

void TimeLineSign::Deserialize(const ContentFields& fields) {
  timerOverFalseObjName_ = fields.String("timerOverFalseObj", timerOverFalseObjName_);
}

void TimeLineSign::Awake() {
  OnMessage("BattleTimerOverCallBack", [this] { BattleTimerOverCallBack(); });
}

void TimeLineSign::BattleTimerOverCallBack() {
  // The handle found is kept, so a later signal does not search again. With no handle and an empty
  // name the search is skipped and the check below throws.
  if (!TimerOverFalseObj && !timerOverFalseObjName_.empty()) TimerOverFalseObj = world().Find(timerOverFalseObjName_);
  if (!TimerOverFalseObj)
    throw EngineError("TimeLineSign: no active node \"" + timerOverFalseObjName_ + "\" to hide");
  TimerOverFalseObj->SetActive(false);
  log::Info("信号执行了");
}

}  // namespace burrow::panels
