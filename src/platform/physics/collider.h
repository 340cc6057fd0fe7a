// Collider components: the shapes that rays hit and trigger volumes sense.
//
//   {"type": "BoxCollider", "center": [0, 1, 0], "size": [1, 2, 0.1], "layer": 0}
//   {"type": "SphereCollider", "radius": 0.5, "isTrigger": true}
//   {"type": "CapsuleCollider", "radius": 0.3, "height": 1.2, "direction": 1}
//   {"type": "MeshCollider", "boxes": [{"center": [0, 1, 0], "size": [4, 2, 0.2], "rotation": [0, 90, 0]}]}
//   {"type": "MeshCollider", "vertices": [x, y, z, ...], "indices": [0, 1, 2, ...]}
//   {"type": "MeshCollider", "mesh": "Level/Walls"}   (a JSON file with the same fields)
//
// Common fields: "center" (node-local offset of the shape), "isTrigger", "layer" (0..31),
// "static" (level geometry that never moves: two static colliders never sense each other).
//
// A collider takes part while it is enabled on an active node: enabling adds it to the
// physics world with its node's current pose, disabling or destroying removes it. Its pose
// follows the node's world matrix (position, rotation and scale), re-read at the physics
// step of each frame in which the node's transform version changed. Shapes scale as their
// node does: a box by each axis, a sphere by the largest axis, a capsule's radius by the
// larger of its two cross axes and its height by its own axis.
//
// A collider needs the physics service (InstallPhysics); without it enabling one is an
// error line and the collider stays out of every query.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace burrow::physics {

class PhysicsWorld;

// Layers are bits of a 32-bit mask. Layer 2 is left out of the default ray mask, for
// colliders that rays should pass (trigger zones, the rabbit's own body).
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
 public:
  ~Collider() override;

  virtual ColliderShape shape() const = 0;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  int layer() const { return layer_; }
  // 0..31; raises EngineError otherwise.
  void SetLayer(int layer);
  bool isStatic() const { return isStatic_; }
  void SetStatic(bool isStatic);
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& center);

  // True while the collider is in the physics world (enabled, on an active node).
  bool attached() const { return bodyId_ != 0; }

  void Deserialize(const ContentFields& fields) override;

  // Bumped by every change of shape, center, trigger or static flag; the physics world
  // rebuilds the body when it differs from what it built.
  unsigned revision() const { return revision_; }

 protected:
  Collider() = default;
  void OnEnable() override;
  void OnDisable() override;
  // Called by every setter of a shape field.
  void Changed();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  std::shared_ptr<LifeToken> worldToken_;
  std::uint32_t bodyId_ = 0;
  bool isTrigger_ = false;
  bool isStatic_ = false;
  int layer_ = kDefaultLayer;
  Vec3 center_{0, 0, 0};
  unsigned revision_ = 0;
};

class BoxCollider : public Collider {
  BURROW_COMPONENT(BoxCollider)
 public:
  ColliderShape shape() const override { return ColliderShape::Box; }
  // Full edge lengths in the node's local axes (before the node's scale).
  const Vec3& size() const { return size_; }
  // Each component must be finite and at least 0; raises EngineError otherwise.
  void SetSize(const Vec3& size);
  void Deserialize(const ContentFields& fields) override;

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
  BURROW_COMPONENT(SphereCollider)
 public:
  ColliderShape shape() const override { return ColliderShape::Sphere; }
  float radius() const { return radius_; }
  void SetRadius(float radius);
  void Deserialize(const ContentFields& fields) override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  BURROW_COMPONENT(CapsuleCollider)
 public:
  ColliderShape shape() const override { return ColliderShape::Capsule; }
  float radius() const { return radius_; }
  // End to end, caps included; a height below 2 × radius makes a sphere.
  float height() const { return height_; }
  // The long axis: 0 x, 1 y (default), 2 z.
  int direction() const { return direction_; }
  void SetRadius(float radius);
  void SetHeight(float height);
  void SetDirection(int axis);
  void Deserialize(const ContentFields& fields) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// Triangles in the node's local space (offset by center). Rays hit both faces. A mesh
// trigger senses only colliders that touch its triangles, not those wholly inside it, and
// two meshes never sense each other. An empty mesh takes part in nothing.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

class MeshCollider : public Collider {
  BURROW_COMPONENT(MeshCollider)
 public:
  ColliderShape shape() const override { return ColliderShape::Mesh; }

  // Replaces the triangles. Raises EngineError when the index count is not a multiple of
  // three, an index is out of range or a vertex is not finite.
  void SetTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  // Appends the 12 triangles of a box (full size, Euler rotation in degrees).
  void AddBox(const Vec3& center, const Vec3& size, const Vec3& eulerDegrees = Vec3(0));
  void Clear();
  const TriangleMesh& mesh() const { return *mesh_; }
  std::size_t triangleCount() const { return mesh_->indices.size() / 3; }
  // The current triangles; later changes go to a copy, so a holder keeps what it took.
  std::shared_ptr<const TriangleMesh> sharedMesh() const { return mesh_; }

  // "vertices" + "indices", "boxes", or "mesh" (a resource path to a JSON file holding
  // those fields); boxes are appended after the triangles.
  void Deserialize(const ContentFields& fields) override;

 private:
  TriangleMesh& Writable();
  std::shared_ptr<TriangleMesh> mesh_ = std::make_shared<TriangleMesh>();
};

// Reads the mesh fields of `fields` ("vertices", "indices", "boxes") into `mesh`.
// Raises ContentError at the offending value.
void ReadTriangleMesh(const ContentFields& fields, TriangleMesh& mesh);
// Appends the triangles of a box to `mesh`.
void AppendBox(TriangleMesh& mesh, const Vec3& center, const Vec3& size, const Quat& rotation);

}  // namespace burrow::physics
