// Keeps what the player's camera shows in sight: while a wall or a piece of furniture stands
// between the eye and the rabbit (or, as a match ends, the pair the camera frames), the
// level's surfaces in the way fade to a see-through (platform/render/view_fade.h). It eases
// in and out on unscaled time, so it also works behind the result panel once the clock stops,
// and leaves the fade off (no shader pays for it) while nothing is in the way. While the wall
// ray holds the camera in close, the lens turns down just enough to keep the rabbit in view.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <array>

namespace burrow::player {

class SightKeeper : public Behaviour {
  BURROW_COMPONENT(SightKeeper)
 public:
  static constexpr float kEaseSeconds = 0.2f;

  Handle<burrow::Node> subject;  // the rabbit, given as the camera starts to follow it
  float subjectHeight = 0.9f;    // the rabbit's height, for the points it checks

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // The lens's turn for this frame: none unless following and pulled in.
  void AimLens(bool following, const Vec3& target);
  // Whether anything blocks the line from one of `points` to the eye.
  bool Blocked(const Vec3& eye, const std::array<Vec3, 3>& points) const;

  float strength_ = 0;
};

}  // namespace burrow::player
