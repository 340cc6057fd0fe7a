// The pose of one node: local position, rotation and scale relative to its parent, with
// the world pose derived lazily and cached until this node or an ancestor moves.
#pragma once

#include "platform/engine/math.h"

namespace burrow {

class Node;

class Transform {
 public:
  explicit Transform(Node& node) : node_(node) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Node& node() const { return node_; }
  Transform* parent() const;

  // Local placement.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalPosition(const Vec3& position);
  void SetLocalRotation(const Quat& rotation);
  void SetLocalScale(const Vec3& scale);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }
  void SetLocalPose(const Vec3& position, const Quat& rotation, const Vec3& scale);

  // World placement.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

  // Moves by `offset` in world space (or local axes when `local`).
  void Translate(const Vec3& offset, bool local = false);
  // Turns by Euler angles in degrees about the local axes (or world axes when `!local`).
  void Rotate(const Vec3& degrees, bool local = true);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& target, const Vec3& worldUp = kUp);

  // Bumped whenever the world pose may have changed; renderers and colliders compare it.
  unsigned version() const { return version_; }

 private:
  friend class Node;
  void MarkDirty();

  Node& node_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 localToWorld_{1};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  unsigned version_ = 0;
};

}  // namespace burrow
