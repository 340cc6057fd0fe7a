// Stuck detection: the opponent's position is sampled every JamTime seconds; found standing
// exactly on the last sample, it must be sent on, once per spell.
#pragma once

#include "platform/engine/math.h"

namespace burrow::opponent {

class StuckDetector {
 public:
  enum class Verdict {
    Moving,
    Stuck,     // still on the sample, already sent on
    SendOn,    // stuck, and a fresh waypoint must be picked now
  };

  // One frame: `at` is where the opponent stands, `deltaTime` the frame time.
  Verdict Sample(const Vec3& at, float deltaTime);

  float JamTimer = 0;                 // seconds since the last sample
  float JamTime = 4;                  // seconds between samples
  Vec3 tempJamPos{100, 100, 100};     // the last sample; a point the opponent never occupies
  bool IsJamming = false;             // a stuck spell's fresh waypoint has been chosen
};

}  // namespace burrow::opponent
