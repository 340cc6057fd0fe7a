// How long the hint marker over the hidden opponent shows. A second hint while one shows
// does not restart the count.
#pragma once

namespace burrow::opponent {

class HintMarkerClock {
 public:
  void Shown() { IsNeedTip = true; }
  // One frame; true in the frame the marker must go.
  bool Expired(float deltaTime);

  bool IsNeedTip = false;  // a marker is showing
  float TipTimer = 0;
  float TipTime = 5;
};

}  // namespace burrow::opponent
