/*
 * Plays short scripted body moves on top of a node's resting local pose. Play stores the rest pose
 * and restarts the clock; LateUpdate then computes offset, spin, tilt and scale from the elapsed
 * time, adds a turn towards the face target and writes the whole pose anew. Since each frame
 * starts from the rest pose, nothing accumulates.
 */
#include "match/moment_motion.h"

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace burrow::match {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTurnSeconds = 0.15f;

float Smooth(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}

// 0 at both ends, 1 in the middle.
float Bump(float u) { return std::sin(kPi * std::clamp(u, 0.0f, 1.0f)); }

}  // namespace

float MomentDuration(MomentMove move) {
  switch (move) {
    case MomentMove::Hop: return 0.7f;
    case MomentMove::Lunge: return 0.3f;
    case MomentMove::Flinch: return 0.4f;
  }
  return 0;
}

MomentPose MomentPoseAt(MomentMove move, float t) {
  // Held at 1 past the end: a hop or flinch is back at rest there, while a lunge stays leaned in.
  const float u = std::clamp(t / MomentDuration(move), 0.0f, 1.0f);
  MomentPose pose;
  switch (move) {
    case MomentMove::Hop:
      // Popped out of the prop: up and down once, a whole turn on the way, squashed on landing.
      pose.offset.y = 0.6f * 4 * u * (1 - u);
      pose.yaw = 360 * Smooth(u);
      // Bump clamps its input, so the squash runs only from u 0.8 to 1 (0.56 s to 0.7 s), deepest
      // at a scale of 0.88.
      pose.scale = 1 - 0.12f * Bump((u - 0.8f) / 0.2f);
      break;
    case MomentMove::Lunge:
      // Leans in and reaches forward, and stays there: the grab.
      pose.offset.z = 0.3f * Smooth(u);
      pose.pitch = 22 * Smooth(u);
      break;
    case MomentMove::Flinch:
      // Recoils backwards and shrinks a little, then straightens.
      pose.pitch = -18 * Bump(u);
      pose.scale = 1 - 0.1f * Bump(u);
      break;
  }
  return pose;
}

// Eased from 0 to 1 over 0.15 s, half the shortest move, so a lunge faces its target before it is
// fully extended.
float MomentTurnAt(float t) { return Smooth(t / kTurnSeconds); }

void MomentMotion::Play(MomentMove move, Handle<burrow::Node> face) {
  const Transform& body = transform();
  // A second move starts from the rest of the first, not from its middle.
  if (!playing_) {
    restPosition_ = body.localPosition();
    restRotation_ = body.localRotation();
    restScale_ = body.localScale();
  }
  move_ = move;
  face_ = std::move(face);
  faceYaw_ = 0;
  elapsed_ = 0;
  playing_ = true;
}

float MomentMotion::YawToFace() {
  // With no target the last yaw found holds, 0 if there was none, so the body does not snap back.
  if (!face_) return faceYaw_;
  const Transform& body = transform();
  const Node* parent = node().parent();
  const Quat parentRotation = parent ? parent->transform().rotation() : Quat(1, 0, 0, 0);
  const Vec3 restForward = parentRotation * restRotation_ * kForward;
  const Vec3 parentPosition = parent ? parent->transform().position() : body.position();
  // Measured from the parent when there is one, as the move's own offset does not shift it.
  const Vec3 towards = face_->transform().position() - parentPosition;
  if (glm::length(Vec2(towards.x, towards.z)) < 0.05f) return faceYaw_;
  const float from = std::atan2(restForward.x, restForward.z);
  const float to = std::atan2(towards.x, towards.z);
  // Wrapped below to the shorter way round: from 170 to -170 gives -340, then 20.
  float delta = glm::degrees(to - from);
  while (delta > 180) delta -= 360;
  while (delta < -180) delta += 360;
  faceYaw_ = delta;
  return delta;
}

void MomentMotion::LateUpdate() {
  if (!playing_) return;
  elapsed_ += world().engine().time().unscaledDeltaTime();
  const MomentPose pose = MomentPoseAt(move_, elapsed_);
  const Quat facing = glm::angleAxis(glm::radians(YawToFace() * MomentTurnAt(elapsed_)), kUp);
  const Quat turned = facing * restRotation_;
  // Read right to left: pitch about the body's own right axis, then rest and facing, then the spin
  // about the parent's up axis.
  const Quat rotation = glm::angleAxis(glm::radians(pose.yaw), kUp) * turned *
                        glm::angleAxis(glm::radians(pose.pitch), kRight);
  Transform& body = transform();
  // The offset follows `turned`, not the spin, so a lunge reaches towards the face.
  body.SetLocalPose(restPosition_ + turned * pose.offset, rotation, restScale_ * pose.scale);
}

}  // namespace burrow::match
