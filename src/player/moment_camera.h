// The player's camera as a match ends: it leaves the follow place and turns, over a short
// glide on unscaled time (the result panel's fade stops the clock), to show the rabbit and the
// other character together, and keeps them framed while they move.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "player/two_shot_framing.h"

#include <array>

namespace burrow::player {

class MomentCamera : public Behaviour {
  BURROW_COMPONENT(MomentCamera)
 public:
  static constexpr float kTurnSeconds = 0.45f;

  // Frames `a` and `b` from now on; a second call frames the new pair from where it stands.
  void Frame(Handle<burrow::Node> a, Handle<burrow::Node> b);
  // The two characters' feet while it frames them; nothing before Frame or once either is gone.
  std::optional<std::array<Vec3, 2>> PairFeet() const;
  // The pose it glides to this frame; nothing before Frame or once either character is gone.
  std::optional<CameraPose> Goal() const;
  // The framing the camera's lens and the screen's shape give; `inStrip` keeps the pair to
  // one side on a wide screen.
  TwoShotFraming Framing(bool inStrip = true) const;

 protected:
  void LateUpdate() override;

 private:
  // The framing's pose, moved in front of any wall behind the eye; the share of its distance
  // that is left in `kept`.
  CameraPose InFrontOfWalls(const CameraPose& framed, float& kept) const;

  Handle<burrow::Node> a_;
  Handle<burrow::Node> b_;
  CameraPose start_;
  // The eye it went for last frame: the side it frames from stays put while the camera moves
  // and when the two come to stand on one spot.
  Vec3 lastEye_{0};
  float elapsed_ = 0;
};

}  // namespace burrow::player
