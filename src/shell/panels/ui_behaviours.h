// Put on each "_Inter" child when its panel starts: registers the child under the name of
// its nearest canvas group's node, and attaches button and slider handlers.
#pragma once

#include "platform/engine/component.h"

#include <functional>

namespace burrow::shell {

class UIBehaviours : public Behaviour {
  BURROW_COMPONENT(UIBehaviours)
 public:
  // A further click listener; without a button on this node, an error line.
  void AddBtnOnClick(std::function<void()> action);
  // A further value listener; without a slider on this node, an error line.
  void AddSliderValueChange(std::function<void(float)> action);

 protected:
  void Awake() override;
};

}  // namespace burrow::shell
