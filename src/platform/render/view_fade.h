// Level surfaces standing between the camera and what it shows fade, so the rabbit is never
// lost behind a wall or a cupboard. A surface fades inside a cone from the eye to the target
// (so on screen a disc around the character), softened at its rim, ending a little short of
// the target and never below the character's floor, so what it stands on stays. The shader
// drops pixels in a fixed 4x4 pattern (a screen door), up to kMostDropped of them, which
// reads as translucent. Materials opt in with the property "_FadeInTheWay": 1; the fragment
// shader's FadeInTheWay() is this Amount() in GLSL.
#pragma once

#include "platform/engine/math.h"

namespace burrow {

struct ViewFade {
  static constexpr float kMostDropped = 0.75f;
  static constexpr float kRim = 0.35f;  // share of the radius (and metres along) over which it softens

  Vec3 target{0};
  float strength = 0;        // 0 (off: no shader pays for it) to 1
  float eyeRadius = 0;       // the cone's radius at the eye, metres
  float targetRadius = 0.8f; // at the target
  float stopShort = 0.35f;   // metres before the target where the fade has gone
  float floor = -1e9f;       // world height below which nothing fades

  bool active() const { return strength > 0; }
  // How much a surface at `point` fades, seen from `eye`: 0 not at all, `strength` when well
  // inside the cone.
  float Amount(const Vec3& eye, const Vec3& point) const;
};

}  // namespace burrow
