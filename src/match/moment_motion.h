// Short procedural reactions of a body at the end of a match: the caught hider's hop and spin,
// the seeker's lunge as it grabs, the rabbit's flinch. They play on unscaled time, so they
// finish behind the result panel, whose fade stops the clock. They move only what is drawn (a
// skeleton's root or a prop), never the character's node nor its "Pos".
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace burrow::match {

enum class MomentMove { Hop, Lunge, Flinch };

// A body's pose relative to its rest pose, in the body's own axes.
struct MomentPose {
  Vec3 offset{0};
  float yaw = 0;    // degrees about up
  float pitch = 0;  // degrees about right: forward is positive
  float scale = 1;
};

// How long `move` lasts; the lunge then holds its grab, the others are back at rest.
float MomentDuration(MomentMove move);
// The pose `t` seconds into `move` (t is clamped to the move).
MomentPose MomentPoseAt(MomentMove move, float t);
// How far into the turn towards a faced point, 0 to 1, `t` seconds in.
float MomentTurnAt(float t);

class MomentMotion : public Behaviour {
  BURROW_COMPONENT(MomentMotion)
 public:
  // Starts `move` from the node's present local pose; with `face` the body also turns about up
  // to look at that node, and keeps looking while either moves.
  void Play(MomentMove move, Handle<burrow::Node> face = nullptr);
  MomentMove move() const { return move_; }

 protected:
  void LateUpdate() override;

 private:
  // The yaw in degrees that turns the rest pose's forward towards `face_`; the last one while
  // the two stand on one spot.
  float YawToFace();

  MomentMove move_ = MomentMove::Hop;
  Handle<burrow::Node> face_;
  float faceYaw_ = 0;
  Vec3 restPosition_{0};
  Quat restRotation_{1, 0, 0, 0};
  Vec3 restScale_{1};
  float elapsed_ = 0;
  bool playing_ = false;
};

}  // namespace burrow::match
