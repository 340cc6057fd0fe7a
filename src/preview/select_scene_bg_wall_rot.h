// The select scene's background wall: turns its node by `Angle` degrees every frame about
// the node's forward direction, taken in its own space. Per frame, not per second, so the
// spin keeps pace with the frame rate (as the scene was tuned); an unrotated node spins about
// its own forward axis.
//
// Content: {"type": "SelectSceneBgWallRot", "Angle": 0.15}
#pragma once

#include "platform/engine/component.h"

namespace burrow::preview {

class SelectSceneBgWallRot : public Behaviour {
  BURROW_COMPONENT(SelectSceneBgWallRot)
 public:
  float Angle = 0;

  void Deserialize(const ContentFields& fields) override;

 protected:
  void Update() override;
};

}  // namespace burrow::preview
