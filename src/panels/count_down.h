// The match countdown on the HUD: 45 seconds, one callback when it runs out.
#pragma once

#include "platform/engine/component.h"

#include <functional>

namespace burrow::panels {

class CountDown : public Behaviour {
 public:
  // What the end of the time means; set by the battle flow at match start, emptied at its end.
  static std::function<void()>& TimeOverCallBack();
};

}  // namespace burrow::panels
