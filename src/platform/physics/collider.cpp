/*
 * Checks collider settings and stores them, from setters that raise EngineError and from content
 * fields that report a bad value at its key. Changes to shape, center or flags go through
 * Changed(), which bumps a revision and, while attached, queues the collider with the physics
 * world. The world rebuilds the Bullet body later, at a step or ray cast, so fields may still be
 * written after that call. Mesh triangles sit behind a shared pointer the world may hold too, so a
 * mesh in use is replaced or copied, not edited.
 */
#include "platform/physics/collider.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"

#include <fmt/format.h>

#include <cmath>

namespace burrow::physics {

namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void RequireFinite(const Vec3& v, const char* what) {
  if (!Finite(v)) throw EngineError(fmt::format("collider {} must be finite", what));
}

void RequireSize(const Vec3& size, const char* what) {
  RequireFinite(size, what);
  if (size.x < 0 || size.y < 0 || size.z < 0) throw EngineError(fmt::format("collider {} must be at least 0", what));
}

void RequireLength(float value, const char* what) {
  // The finite test is needed as well: NaN < 0 is false, so the second test alone would let NaN
  // through.
  if (!std::isfinite(value) || value < 0) throw EngineError(fmt::format("collider {} must be finite and at least 0", what));
}

// Content wrappers: the same checks, reported at the field.
Vec3 FiniteVector(const ContentFields& fields, std::string_view key, const Vec3& fallback) {
  const Vec3 v = fields.Vector3(key, fallback);
  if (!Finite(v)) fields.Fail(key, "expected finite numbers");
  return v;
}

Vec3 SizeVector(const ContentFields& fields, std::string_view key, const Vec3& fallback) {
  const Vec3 v = FiniteVector(fields, key, fallback);
  if (v.x < 0 || v.y < 0 || v.z < 0) fields.Fail(key, "sizes must be at least 0");
  return v;
}

float Length(const ContentFields& fields, std::string_view key, float fallback) {
  const float value = fields.Float(key, fallback);
  if (!std::isfinite(value) || value < 0) fields.Fail(key, "expected a finite number of at least 0");
  return value;
}

}  // namespace

// ---------------------------------------------------------------- Collider

Collider::~Collider() {
  // The token tells whether the world still exists; world_ dangles if the collider outlives it.
  // After OnDisable bodyId_ is already 0, so the body is not removed twice.
  if (bodyId_ != 0 && worldToken_ && worldToken_->alive) world_->Detach(*this);
}

void Collider::OnEnable() {
  PhysicsWorld* world = Engine::HasCurrent() ? Engine::Current().TryService<PhysicsWorld>() : nullptr;
  if (!world) throw EngineError("no physics world (InstallPhysics was not called)");
  world->Attach(*this);
}

void Collider::OnDisable() {
  if (bodyId_ != 0 && worldToken_ && worldToken_->alive) world_->Detach(*this);
}

// The revision also grows while detached. That loses nothing, since Attach builds the body from
// the current values and records the revision it used.
void Collider::Changed() {
  ++revision_;
  if (bodyId_ != 0 && worldToken_ && worldToken_->alive) world_->MarkChanged(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  Changed();
}

void Collider::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw EngineError(fmt::format("collider layer {} is outside 0..31", layer));
  // No Changed() here: ray casts read the layer from the collider itself, so a new one counts at
  // once without a rebuild.
  layer_ = layer;
}

void Collider::SetStatic(bool isStatic) {
  if (isStatic == isStatic_) return;
  isStatic_ = isStatic;
  Changed();
}

void Collider::SetCenter(const Vec3& center) {
  RequireFinite(center, "center");
  center_ = center;
  Changed();
}

void Collider::Deserialize(const ContentFields& fields) {
  center_ = FiniteVector(fields, "center", center_);
  isTrigger_ = fields.Bool("isTrigger", isTrigger_);
  isStatic_ = fields.Bool("static", isStatic_);
  const int layer = fields.Int("layer", layer_);
  if (layer < 0 || layer > 31) fields.Fail("layer", "a layer is 0..31");
  layer_ = layer;
  Changed();
}

// ---------------------------------------------------------------- shapes

void BoxCollider::SetSize(const Vec3& size) {
  RequireSize(size, "size");
  size_ = size;
  Changed();
}

void BoxCollider::Deserialize(const ContentFields& fields) {
  // The base call already queues the change. Setting the size afterwards still works because the
  // queue only stores an id and the size is read at the rebuild.
  Collider::Deserialize(fields);
  size_ = SizeVector(fields, "size", size_);
}

void SphereCollider::SetRadius(float radius) {
  RequireLength(radius, "radius");
  radius_ = radius;
  Changed();
}

void SphereCollider::Deserialize(const ContentFields& fields) {
  Collider::Deserialize(fields);
  radius_ = Length(fields, "radius", radius_);
}

void CapsuleCollider::SetRadius(float radius) {
  RequireLength(radius, "radius");
  radius_ = radius;
  Changed();
}

void CapsuleCollider::SetHeight(float height) {
  // Not compared with the radius, so the two can be set in either order. At scale 1, radius 0.5
  // and height 0.6 give a cylinder of max(0.6 - 1.0, 0) = 0, which leaves a sphere.
  RequireLength(height, "height");
  height_ = height;
  Changed();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) throw EngineError(fmt::format("capsule direction {} is not 0, 1 or 2", axis));
  direction_ = axis;
  Changed();
}

void CapsuleCollider::Deserialize(const ContentFields& fields) {
  Collider::Deserialize(fields);
  radius_ = Length(fields, "radius", radius_);
  height_ = Length(fields, "height", height_);
  const int axis = fields.Int("direction", direction_);
  if (axis < 0 || axis > 2) fields.Fail("direction", "expected 0 (x), 1 (y) or 2 (z)");
  direction_ = axis;
}

// ---------------------------------------------------------------- meshes

void AppendBox(TriangleMesh& mesh, const Vec3& center, const Vec3& size, const Quat& rotation) {
  const Vec3 h = size * 0.5f;
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  // The bits of i pick the signs of x, y and z. For size (4, 2, 0.2), i = 5 (binary 101) gives (2,
  // -1, 0.1). The rotation is applied before the center is added, so the box turns about its own
  // center.
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    mesh.vertices.push_back(center + rotation * corner);
  }
  // Two triangles per face; faces -x, +x, -y, +y, -z, +z.
  static constexpr std::uint32_t kFaces[12][3] = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4},
                                                  {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
  // Each triangle runs counter-clockwise seen from outside: 0, 4, 6 has its normal along -x.
  for (const auto& face : kFaces)
    for (std::uint32_t corner : face) mesh.indices.push_back(base + corner);
}

// Appends to whatever the mesh holds. Indices in the content count from this block's own first
// vertex: after 8 existing vertices, index 2 is stored as 10.
void ReadTriangleMesh(const ContentFields& fields, TriangleMesh& mesh) {
  const std::vector<float> numbers = fields.Floats("vertices");
  if (numbers.size() % 3 != 0) fields.Fail("vertices", "expected x, y, z for each vertex");
  for (float n : numbers)
    if (!std::isfinite(n)) fields.Fail("vertices", "expected finite numbers");
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  const std::size_t count = numbers.size() / 3;
  for (std::size_t i = 0; i < count; ++i) mesh.vertices.emplace_back(numbers[i * 3], numbers[i * 3 + 1], numbers[i * 3 + 2]);

  if (fields.Has("indices")) {
    const nlohmann::json& indices = fields.raw()["indices"];
    if (!indices.is_array()) fields.Fail("indices", "expected an array of vertex indices");
    if (indices.size() % 3 != 0) fields.Fail("indices", "expected three indices per triangle");
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const auto& index = indices[i];
      // The integer test comes first because get would quietly turn 1.5 into 1. An unsigned value
      // too large for int64 comes out negative and is refused as well.
      if (!index.is_number_integer() || index.get<std::int64_t>() < 0 ||
          static_cast<std::uint64_t>(index.get<std::int64_t>()) >= count)
        throw ContentError(fields.file(), fmt::format("{}/{}", fields.PointerTo("indices"), i),
                           fmt::format("expected a vertex index below {}", count));
      mesh.indices.push_back(base + static_cast<std::uint32_t>(index.get<std::int64_t>()));
    }
  } else if (count != 0) {
    fields.Fail("vertices", "vertices need \"indices\"");
  }

  for (const ContentFields& box : fields.Objects("boxes"))
    AppendBox(mesh, FiniteVector(box, "center", Vec3(0)), SizeVector(box, "size", Vec3(1)),
              EulerToQuat(FiniteVector(box, "rotation", Vec3(0))));
}

// Hands out the mesh for editing, so callers must check their input first. A copy also has a new
// address, by which the world knows to rebuild its triangle tree.
TriangleMesh& MeshCollider::Writable() {
  // The physics world may hold the current mesh for its triangle tree; change a copy.
  if (mesh_.use_count() > 1) mesh_ = std::make_shared<TriangleMesh>(*mesh_);
  Changed();
  return *mesh_;
}

void MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
  if (indices.size() % 3 != 0) throw EngineError("mesh collider: the index count must be a multiple of 3");
  for (const Vec3& v : vertices) RequireFinite(v, "vertex");
  for (std::uint32_t index : indices)
    if (index >= vertices.size())
      throw EngineError(fmt::format("mesh collider: index {} is out of range ({} vertices)", index, vertices.size()));
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = std::move(vertices);
  mesh->indices = std::move(indices);
  mesh_ = std::move(mesh);
  Changed();
}

void MeshCollider::AddBox(const Vec3& center, const Vec3& size, const Vec3& eulerDegrees) {
  RequireFinite(center, "box center");
  RequireFinite(eulerDegrees, "box rotation");
  RequireSize(size, "box size");
  AppendBox(Writable(), center, size, EulerToQuat(eulerDegrees));
}

void MeshCollider::Clear() {
  // A new object rather than clearing in place, since others may hold the old one. With no
  // triangles the world builds no shape and the body drops out of queries.
  mesh_ = std::make_shared<TriangleMesh>();
  Changed();
}

void MeshCollider::Deserialize(const ContentFields& fields) {
  Collider::Deserialize(fields);
  // Filled aside and swapped in at the end, so a failure keeps the old triangles. Unlike the other
  // shapes there is no fallback: content without mesh fields leaves an empty mesh.
  auto mesh = std::make_shared<TriangleMesh>();
  if (fields.Has("mesh")) {
    const std::string path = fields.String("mesh");
    if (!Engine::HasCurrent()) fields.Fail("mesh", "mesh files need a running engine");
    const std::optional<std::string> text = Engine::Current().resources().ReadText(path, ".json");
    if (!text) fields.Fail("mesh", fmt::format("no mesh file \"{}\"", path));
    const std::string file = path + ".json";
    nlohmann::json root;
    try {
      root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
      throw ContentError(file, "", fmt::format("not JSON: {}", e.what()));
    }
    if (!root.is_object()) throw ContentError(file, "", "a mesh file must be an object");
    // Only triangles and boxes are read from the file; a "mesh" key inside it is not followed. The
    // component's own triangles are then appended after these.
    ReadTriangleMesh(ContentFields(root, file, ""), *mesh);
  }
  ReadTriangleMesh(fields, *mesh);
  mesh_ = std::move(mesh);
}

}  // namespace burrow::physics
