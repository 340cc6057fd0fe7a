// Receives the Catch opening timeline's signal at its end: hides the "the AI is hiding" notice.
#pragma once

#include "platform/engine/component.h"

#include <string>

namespace burrow::panels {

class TimeLineSign : public Behaviour {
  BURROW_COMPONENT(TimeLineSign)
 public:
  // Content field: "timerOverFalseObj", the name of the node to hide. It is looked up when
  // the signal comes, as that node is hidden while the scene loads.
  void Deserialize(const ContentFields& fields) override;

  void BattleTimerOverCallBack();

  Handle<Node> TimerOverFalseObj;

 protected:
  void Awake() override;

 private:
  std::string timerOverFalseObjName_;
};

}  // namespace burrow::panels
