// On the settings panel's "GuideBtn": asks for the first-match guide again, in the next match
// of each mode. Its label says whether the guide is due.
#pragma once

#include "platform/engine/component.h"

namespace burrow::frontend {

class GuideAgainButton : public Behaviour {
  BURROW_COMPONENT(GuideAgainButton)
 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void ShowLabel();
};

}  // namespace burrow::frontend
