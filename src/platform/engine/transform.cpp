/*
 * Keeps the local pose as the source and derives the world pose on demand. Local setters mark the
 * subtree dirty, and the next world read recomputes up through dirty ancestors and caches matrix
 * and rotation together. World setters convert into the parent's space and go through the local
 * setters, so they reach MarkDirty too.
 */
#include "platform/engine/transform.h"

#include "platform/engine/node.h"

#include <glm/gtc/matrix_transform.hpp>

namespace burrow {

Transform* Transform::parent() const {
  Node* parent = node_.parent();
  return parent ? &parent->transform() : nullptr;
}

void Transform::MarkDirty() {
  ++version_;
  // A clean node implies clean ancestors, so a dirty one has dirty descendants already.
  if (dirty_) return;
  dirty_ = true;
  for (Node* child : node_.children()) child->transform().MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& position) {
  localPosition_ = position;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quat& rotation) {
  // Normalising keeps rounding errors from building up over repeated turns.
  localRotation_ = glm::normalize(rotation);
  MarkDirty();
}

void Transform::SetLocalScale(const Vec3& scale) {
  localScale_ = scale;
  MarkDirty();
}

void Transform::SetLocalPose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  localPosition_ = position;
  localRotation_ = glm::normalize(rotation);
  localScale_ = scale;
  MarkDirty();
}

const Mat4& Transform::localToWorld() const {
  if (dirty_) {
    // Applies right to left: scale, then rotation, then translation.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    if (const Transform* p = parent()) {
      localToWorld_ = p->localToWorld() * local;
      // Kept apart from the matrix, which scale would distort as a source of rotation.
      worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
      localToWorld_ = local;
      worldRotation_ = localRotation_;
    }
    dirty_ = false;
  }
  return localToWorld_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
  // Called for its side effect: it refreshes worldRotation_ when dirty.
  localToWorld();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  // Multiplies per axis and ignores rotation: a parent of (2,1,1) and a child of (1,3,1) give
  // (2,3,1) however they are turned.
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& position) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quat& rotation) {
  const Transform* p = parent();
  // Solves parent * local = world for local.
  SetLocalRotation(p ? glm::inverse(p->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1));
}

void Transform::Translate(const Vec3& offset, bool local) {
  SetPosition(position() + (local ? rotation() * offset : offset));
}

void Transform::Rotate(const Vec3& degrees, bool local) {
  const Quat turn = EulerToQuat(degrees);
  if (local) {
    // A turn multiplied on the right is about the node's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  // An axis this short has no usable direction to normalise.
  if (glm::length(axis) < 1e-6f) return;
  const Quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Turns the offset from the point: (1,0,0) taken 90 degrees about +Y around the origin lands at
  // (0,0,-1).
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 direction = target - position();
  // A target at the node's own position gives no direction, so the rotation stays.
  if (glm::length(direction) < 1e-6f) return;
  SetRotation(LookRotation(direction, worldUp));
}

}  // namespace burrow
