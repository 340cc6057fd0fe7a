#include "platform/physics/physics_world.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>

namespace burrow::physics {

namespace {

// Below this a shape dimension is degenerate for the convex solvers.
constexpr float kMinDimension = 1e-4f;
// Bullet's default convex margin; boxes thinner than ten margins get a smaller one.
constexpr float kBoxMargin = 0.04f;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::uint64_t PairKey(std::uint32_t trigger, std::uint32_t other) {
  return (static_cast<std::uint64_t>(trigger) << 32) | other;
}

}  // namespace

// One collider in the Bullet world.
struct Body {
  std::uint32_t id = 0;
  Collider* collider = nullptr;  // valid while the body exists: the collider detaches itself
  Handle<Node> node;
  std::size_t slot = 0;  // index in Impl::bodies

  btCollisionObject object;
  // Declared so that each is destroyed before what it points into.
  std::shared_ptr<const TriangleMesh> meshData;
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  std::unique_ptr<btBvhTriangleMeshShape> meshTree;  // unscaled, under the scaled shape
  std::unique_ptr<btCollisionShape> shape;  // null: takes part in nothing (empty mesh)
  bool inWorld = false;

  // What the shape was built from.
  unsigned builtRevision = 0;
  Vec3 builtScale{1};
  bool trigger = false;
  bool isStatic = false;
  bool convex = false;
  bool moving = false;   // in Impl::movers since the last step
  bool changed = false;  // in Impl::changed
  // The built dimensions the exact ray tests use (already scaled).
  Vec3 half{0};
  float radius = 0;
  float halfHeight = 0;
  int axis = 1;
};

namespace {

Body& BodyOf(const btCollisionObject* object) { return *static_cast<Body*>(object->getUserPointer()); }
Body& BodyOf(const btBroadphaseProxy* proxy) {
  return BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Whether a trigger pair between the two can exist: one trigger, one not, not both static
// (level geometry and zones placed in it never sense each other), not two meshes (Bullet
// has no test for two concave shapes).
bool Senses(const Body& a, const Body& b) {
  return a.trigger != b.trigger && !(a.isStatic && b.isStatic) && (a.convex || b.convex);
}

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    return Senses(BodyOf(a), BodyOf(b));
  }
};

// Two convex shapes overlap when their cores (shapes without margin) are nearer than the
// two margins or interpenetrate. GJK alone answers this; no penetration depth is needed.
enum class Overlap { Yes, No, Unknown };
Overlap ConvexOverlap(const btCollisionObject& a, const btCollisionObject& b) {
  const auto* shapeA = static_cast<const btConvexShape*>(a.getCollisionShape());
  const auto* shapeB = static_cast<const btConvexShape*>(b.getCollisionShape());
  btGjkEpaSolver2::sResults result;
  const btVector3 guess = b.getWorldTransform().getOrigin() - a.getWorldTransform().getOrigin();
  if (btGjkEpaSolver2::Distance(shapeA, a.getWorldTransform(), shapeB, b.getWorldTransform(), guess, result))
    return result.distance < shapeA->getMargin() + shapeB->getMargin() ? Overlap::Yes : Overlap::No;
  return result.status == btGjkEpaSolver2::sResults::Penetrating ? Overlap::Yes : Overlap::Unknown;
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  bool overlapping = false;
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() < 0) overlapping = true;
    return 0;
  }
};

constexpr float kNoHit = std::numeric_limits<float>::infinity();

// Exact first-entry tests in the shape's own frame (unit direction). A ray that starts
// inside the shape finds nothing.
bool RayBox(const Vec3& o, const Vec3& d, const Vec3& half, float& t, Vec3& normal) {
  float enter = -kNoHit, exit = kNoHit;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  if (axis < 0 || enter < 0) return false;
  t = enter;
  normal = Vec3(0);
  normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  return true;
}

bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& center, float radius, float& t) {
  const Vec3 m = o - center;
  const float b = glm::dot(m, d);
  const float c = glm::dot(m, m) - radius * radius;
  if (c <= 0 || b > 0) return false;  // inside, or moving away
  const float disc = b * b - c;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return true;
}

// A capsule is the union of a side and two end spheres; the first entry into a union is
// the earliest entry into any part.
bool RayCapsule(const Vec3& o, const Vec3& d, int axis, float halfHeight, float radius, float& t, Vec3& normal) {
  Vec3 nearest(0);
  nearest[axis] = std::clamp(o[axis], -halfHeight, halfHeight);
  if (glm::dot(o - nearest, o - nearest) <= radius * radius) return false;
  float best = kNoHit;
  Vec3 oFlat = o, dFlat = d;
  oFlat[axis] = 0;
  dFlat[axis] = 0;
  const float a = glm::dot(dFlat, dFlat);
  if (a > 1e-12f) {
    const float b = glm::dot(oFlat, dFlat);
    const float c = glm::dot(oFlat, oFlat) - radius * radius;
    const float disc = b * b - a * c;
    if (disc >= 0) {
      const float side = (-b - std::sqrt(disc)) / a;
      if (side >= 0 && std::abs(o[axis] + side * d[axis]) <= halfHeight) {
        best = side;
        normal = (oFlat + side * dFlat) / radius;
      }
    }
  }
  for (const float end : {-halfHeight, halfHeight}) {
    Vec3 center(0);
    center[axis] = end;
    float cap;
    if (RaySphere(o, d, center, radius, cap) && cap < best) {
      best = cap;
      normal = (o + cap * d - center) / radius;
    }
  }
  if (best == kNoHit) return false;
  t = best;
  return true;
}

// Walks the broadphase leaves the ray crosses and keeps the nearest exact hit.
struct RayQuery : btBroadphaseRayCallback {
  RayQuery(const Vec3& origin, const Vec3& direction, float length, std::uint32_t mask, bool triggers)
      : origin_(origin), direction_(direction), mask_(mask), triggers_(triggers) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length;
    best = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    Body& body = BodyOf(proxy);
    const Collider& collider = *body.collider;
    if ((mask_ & (1u << collider.layer())) == 0 || (!triggers_ && collider.isTrigger())) return true;
    const btTransform& pose = body.object.getWorldTransform();
    float t = kNoHit;
    Vec3 normal(0);
    if (body.convex) {
      const btMatrix3x3& basis = pose.getBasis();
      const Vec3 o = FromBt(basis.transpose() * (ToBt(origin_) - pose.getOrigin()));
      const Vec3 d = FromBt(basis.transpose() * ToBt(direction_));
      Vec3 local(0);
      bool hit = false;
      if (collider.shape() == ColliderShape::Box) hit = RayBox(o, d, body.half, t, local);
      else if (collider.shape() == ColliderShape::Sphere) {
        hit = RaySphere(o, d, Vec3(0), body.radius, t);
        if (hit) local = (o + t * d) / body.radius;
      } else {
        hit = RayCapsule(o, d, body.axis, body.halfHeight, body.radius, t, local);
      }
      if (!hit) return true;
      normal = FromBt(basis * ToBt(local));
    } else {
      const btVector3 from = ToBt(origin_), to = ToBt(origin_ + direction_ * best);
      btCollisionWorld::ClosestRayResultCallback closest(from, to);
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                      btTransform(btQuaternion::getIdentity(), to), &body.object,
                                      body.shape.get(), pose, closest);
      if (!closest.hasHit()) return true;
      t = closest.m_closestHitFraction * best;
      normal = FromBt(closest.m_hitNormalWorld);
    }
    if (!(t >= 0) || t > best) return true;
    best = t;
    hitBody = &body;
    hitNormal = normal;
    return true;
  }

  float best;
  Body* hitBody = nullptr;
  Vec3 hitNormal{0};

 private:
  Vec3 origin_, direction_;
  std::uint32_t mask_;
  bool triggers_;
};

// Collects every body a swept shape crosses that can pair with the mover.
// Pairs that overlap at either sample are left out before the sweep: they cannot pass
// through, and a sweep that starts inside is the expensive case.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const Body& mover, std::vector<Body*>& hits, const std::function<bool(std::uint64_t)>& sampled)
      : mover_(mover), hits_(hits), sampled_(sampled) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Body& other = BodyOf(proxy);
    if (&other == &mover_ || !Senses(mover_, other)) return false;
    return !sampled_(mover_.trigger ? PairKey(mover_.id, other.id) : PairKey(other.id, mover_.id));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    Body* other = &BodyOf(result.m_hitCollisionObject);
    if (std::find(hits_.begin(), hits_.end(), other) == hits_.end()) hits_.push_back(other);
    return m_closestHitFraction;  // keep going: every crossing counts, not the first
  }

 private:
  const Body& mover_;
  std::vector<Body*>& hits_;
  const std::function<bool(std::uint64_t)>& sampled_;
};

struct Pose {
  btTransform transform;
  Vec3 scale;
};

Pose ReadPose(const Collider& collider) {
  const Transform& transform = collider.transform();
  const Vec3 origin = Vec3(transform.localToWorld() * Vec4(collider.center(), 1.0f));
  Quat rotation = transform.rotation();
  const float length = glm::length(rotation);
  rotation = length > 0 && std::isfinite(length) ? rotation / length : Quat(1, 0, 0, 0);
  return {btTransform(ToBt(rotation), ToBt(origin)), transform.lossyScale()};
}

bool SameScale(const Vec3& a, const Vec3& b) {
  const Vec3 d = glm::abs(a - b);
  return d.x <= 1e-6f * (1 + std::abs(a.x)) && d.y <= 1e-6f * (1 + std::abs(a.y)) && d.z <= 1e-6f * (1 + std::abs(a.z));
}

// Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, made and
// touched up front (about 4 MiB). A step here tests its pairs one at a time, so a few are in
// use at once; a pool that runs out falls back to the heap.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

// ---------------------------------------------------------------- world state

struct PairState {
  std::uint64_t key = 0;
  Handle<Collider> trigger;
  Handle<Collider> other;
  Handle<Node> triggerNode;
  Handle<Node> otherNode;
  std::string otherName;
};

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration{SmallPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  PairFilter filter;

  std::vector<std::unique_ptr<Body>> bodies;
  // Beside each body (same index), what the per-frame check reads: one cache line per
  // body at most, as most colliders never move.
  struct Watch {
    const Transform* transform;
    unsigned version;
  };
  std::vector<Watch> watches;
  std::unordered_map<std::uint32_t, Body*> byId;
  std::uint32_t nextId = 1;
  std::size_t lastSynced = 0;
  // Something was added, removed or moved since the broadphase last tidied its pairs.
  bool broadphaseDirty = true;
  bool stepping = false;

  // Trigger pairs overlapping at the last step, sorted by key.
  std::vector<PairState> pairs;
  // Scratch of a step, kept to avoid per-frame allocation.
  struct Mover {
    std::uint32_t id;
    btTransform from;  // the pose at the last step
  };
  std::vector<Mover> movers;
  std::vector<std::uint64_t> overlapping;
  std::vector<std::uint64_t> passing;
  std::vector<Body*> sweepHits;

  Impl() { broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter); }
  ~Impl() {
    for (auto& body : bodies)
      if (body->inWorld) world.removeCollisionObject(&body->object);
  }

  void RemoveFromWorld(Body& body) {
    if (!body.inWorld) return;
    world.removeCollisionObject(&body.object);
    body.inWorld = false;
    broadphaseDirty = true;
  }

  void BuildShape(Body& body, const Vec3& scale);
  void Build(Body& body);
  // Re-reads the pose; remembers where a convex body was at the last step when it moves.
  bool Sync(Body& body);
  PairState MakePair(Body& trigger, Body& other) const;

  // The four stages of a step after the sync: what overlaps now, what passed through in
  // between, the new pair state against the old, and the notifications it gives.
  struct Changes {
    std::vector<PairState> exits;
    std::vector<PairState> enters;
    std::vector<PairState> passes;  // entered and left within the step
  };
  void FindOverlaps();
  void FindPassThroughs(float maxSweepDistance);
  Changes UpdatePairs();
  // Rebuilds the bodies whose collider changed shape or flags since they were built.
  void FlushChanged();
  std::vector<std::uint32_t> changed;
};

void PhysicsWorld::Impl::FlushChanged() {
  for (const std::uint32_t id : changed) {
    const auto it = byId.find(id);
    if (it == byId.end()) continue;
    Body& body = *it->second;
    body.changed = false;
    if (body.collider->revision() != body.builtRevision) Build(body);
  }
  changed.clear();
}

void PhysicsWorld::Impl::BuildShape(Body& body, const Vec3& scale) {
  const Collider& collider = *body.collider;
  const Vec3 s = glm::abs(scale);
  body.shape.reset();
  body.convex = collider.shape() != ColliderShape::Mesh;
  switch (collider.shape()) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      const Vec3 half = glm::max(box.size() * s * 0.5f, Vec3(kMinDimension));
      body.half = half;
      auto shape = std::make_unique<btBoxShape>(ToBt(half));
      shape->setMargin(std::min(kBoxMargin, 0.1f * std::min({half.x, half.y, half.z})));
      body.shape = std::move(shape);
      break;
    }
    case ColliderShape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      body.radius = std::max(sphere.radius() * std::max({s.x, s.y, s.z}), kMinDimension);
      body.shape = std::make_unique<btSphereShape>(body.radius);
      break;
    }
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      const int axis = capsule.direction();
      const float cross = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float radius = std::max(capsule.radius() * cross, kMinDimension);
      const float cylinder = std::max(capsule.height() * s[axis] - 2 * radius, 0.0f);
      body.radius = radius;
      body.halfHeight = cylinder * 0.5f;
      body.axis = axis;
      if (axis == 0) body.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (axis == 1) body.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      else body.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      break;
    }
    case ColliderShape::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(collider);
      // A collapsed axis would divide by zero inside the scaled mesh's queries.
      if (mesh.triangleCount() == 0 || s.x < kMinDimension || s.y < kMinDimension || s.z < kMinDimension) break;
      const std::shared_ptr<const TriangleMesh> data = mesh.sharedMesh();
      if (data != body.meshData || !body.meshTree) {
        body.meshTree.reset();
        body.meshData = data;
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(data->indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = static_cast<int>(data->vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
        part.m_vertexStride = sizeof(Vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        body.meshArrays = std::make_unique<btTriangleIndexVertexArray>();
        body.meshArrays->addIndexedMesh(part, PHY_INTEGER);
        body.meshTree = std::make_unique<btBvhTriangleMeshShape>(body.meshArrays.get(), true, true);
      }
      body.shape = std::make_unique<btScaledBvhTriangleMeshShape>(body.meshTree.get(), ToBt(scale));
      break;
    }
  }
}

void PhysicsWorld::Impl::Build(Body& body) {
  const Collider& collider = *body.collider;
  const Pose pose = ReadPose(collider);
  RemoveFromWorld(body);
  BuildShape(body, pose.scale);
  body.trigger = collider.isTrigger();
  body.isStatic = collider.isStatic();
  body.builtRevision = collider.revision();
  body.builtScale = pose.scale;
  watches[body.slot].version = collider.transform().version();
  // A node scaled to nothing on a mesh, or a pose gone non-finite, takes part in nothing.
  if (!body.shape || !std::isfinite(pose.transform.getOrigin().length2()) ||
      !std::isfinite(pose.transform.getRotation().length2()))
    return;
  body.object.setCollisionShape(body.shape.get());
  body.object.setWorldTransform(pose.transform);
  world.addCollisionObject(&body.object);
  body.inWorld = true;
  broadphaseDirty = true;
}

bool PhysicsWorld::Impl::Sync(Body& body) {
  const Collider& collider = *body.collider;
  const unsigned version = collider.transform().version();
  if (version == watches[body.slot].version && collider.revision() == body.builtRevision) return false;
  const Pose pose = ReadPose(collider);
  if (collider.revision() != body.builtRevision || !SameScale(pose.scale, body.builtScale) || !body.inWorld ||
      !std::isfinite(pose.transform.getOrigin().length2())) {
    Build(body);
    return true;
  }
  watches[body.slot].version = version;
  const btTransform from = body.object.getWorldTransform();
  body.object.setWorldTransform(pose.transform);
  world.updateSingleAabb(&body.object);
  broadphaseDirty = true;
  if (body.convex && !body.moving) {
    body.moving = true;
    movers.push_back({body.id, from});
  }
  return true;
}

PairState PhysicsWorld::Impl::MakePair(Body& trigger, Body& other) const {
  PairState pair;
  pair.key = PairKey(trigger.id, other.id);
  pair.trigger = Handle<Collider>(trigger.collider);
  pair.other = Handle<Collider>(other.collider);
  pair.triggerNode = trigger.node;
  pair.otherNode = other.node;
  if (const Node* node = other.node.TryGet()) pair.otherName = node->name();
  return pair;
}

namespace {

// Tells the trigger's node: listeners first, then the by-name message.
void Deliver(const PairState& pair, bool enter) {
  Node* node = pair.triggerNode.TryGet();
  if (!node) return;
  const std::string_view method = enter ? kTriggerEnterMessage : kTriggerExitMessage;
  const TriggerContact contact{pair.trigger, pair.other, pair.otherNode, pair.otherName};
  std::vector<Handle<Component>> receivers;
  for (const auto& component : node->components())
    if (component->As<TriggerListener>()) receivers.emplace_back(component.get());
  for (const Handle<Component>& receiver : receivers) {
    Component* component = receiver.TryGet();
    if (!component) continue;
    auto* listener = component->As<TriggerListener>();
    World::Guard(method, component, [&] {
      if (enter) listener->OnTriggerEnter(contact);
      else listener->OnTriggerExit(contact);
    });
  }
  if (Node* still = pair.triggerNode.TryGet()) still->SendMessage(method, pair.otherName);
}

}  // namespace

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : settings_(settings), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().Service<PhysicsWorld>(); }

void PhysicsWorld::Attach(Collider& collider) {
  if (collider.bodyId_ != 0) return;
  auto body = std::make_unique<Body>();
  body->id = impl_->nextId++;
  body->collider = &collider;
  body->node = Handle<Node>(&collider.node());
  body->slot = impl_->bodies.size();
  body->object.setUserPointer(body.get());
  Body& added = *body;
  impl_->byId.emplace(added.id, &added);
  impl_->bodies.push_back(std::move(body));
  impl_->watches.push_back({&collider.transform(), 0});
  collider.world_ = this;
  collider.worldToken_ = lifeToken();
  collider.bodyId_ = added.id;
  impl_->Build(added);
}

void PhysicsWorld::Detach(Collider& collider) {
  const auto it = impl_->byId.find(collider.bodyId_);
  collider.bodyId_ = 0;
  collider.world_ = nullptr;
  collider.worldToken_.reset();
  if (it == impl_->byId.end()) return;
  Body& body = *it->second;
  impl_->byId.erase(it);
  impl_->RemoveFromWorld(body);
  // Swap-remove keeps the sync loop dense.
  auto& bodies = impl_->bodies;
  auto& watches = impl_->watches;
  const std::size_t slot = body.slot;
  if (slot != bodies.size() - 1) {
    std::swap(bodies[slot], bodies.back());
    std::swap(watches[slot], watches.back());
    bodies[slot]->slot = slot;
  }
  bodies.pop_back();
  watches.pop_back();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, TriggerHits triggers) const {
  if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0)) return std::nullopt;
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !std::isfinite(length)) return std::nullopt;
  const Vec3 unit = direction / length;
  const float distance = std::min(maxDistance, kMaxRayDistance);
  impl_->FlushChanged();
  RayQuery query(origin, unit, distance, layerMask, triggers == TriggerHits::Hit);
  impl_->broadphase.rayTest(ToBt(origin), ToBt(origin + unit * distance), query);
  if (!query.hitBody) return std::nullopt;
  RaycastHit hit;
  hit.node = query.hitBody->node;
  hit.collider = Handle<Collider>(query.hitBody->collider);
  hit.distance = query.best;
  hit.point = origin + unit * hit.distance;
  Vec3 normal = query.hitNormal;
  const float normalLength = glm::length(normal);
  normal = normalLength > 0 ? normal / normalLength : -unit;
  hit.normal = glm::dot(normal, unit) > 0 ? -normal : normal;
  return hit;
}

void PhysicsWorld::MarkChanged(Collider& collider) {
  const auto it = impl_->byId.find(collider.bodyId_);
  if (it == impl_->byId.end() || it->second->changed) return;
  it->second->changed = true;
  impl_->changed.push_back(collider.bodyId_);
}

void PhysicsWorld::SyncTransforms() {
  impl_->FlushChanged();
  std::size_t synced = 0;
  // Shape changes were flushed above; here only moves are looked for.
  const auto& watches = impl_->watches;
  for (std::size_t i = 0; i < watches.size(); ++i)
    if (watches[i].transform->version() != watches[i].version) synced += impl_->Sync(*impl_->bodies[i]) ? 1 : 0;
  impl_->lastSynced = synced;
}

void PhysicsWorld::Impl::FindOverlaps() {
  // What overlaps now: narrow tests on the broadphase pairs (only trigger pairs get there).
  // New pairs appear as soon as bounds meet; the tidy pass drops parted ones and keeps the
  // tree balanced, and has nothing to do in a frame where nothing moved.
  if (broadphaseDirty) world.computeOverlappingPairs();
  broadphaseDirty = false;
  overlapping.clear();
  btBroadphasePairArray& candidates = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < candidates.size(); ++i) {
    auto* a = static_cast<btCollisionObject*>(candidates[i].m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(candidates[i].m_pProxy1->m_clientObject);
    Body& bodyA = BodyOf(a);
    Body& bodyB = BodyOf(b);
    if (!Senses(bodyA, bodyB)) continue;
    Overlap overlap = bodyA.convex && bodyB.convex ? ConvexOverlap(*a, *b) : Overlap::Unknown;
    if (overlap == Overlap::Unknown) {
      OverlapCallback contacts;  // meshes, and the rare case GJK gives up on
      world.contactPairTest(a, b, contacts);
      overlap = contacts.overlapping ? Overlap::Yes : Overlap::No;
    }
    if (overlap == Overlap::No) continue;
    overlapping.push_back(bodyA.trigger ? PairKey(bodyA.id, bodyB.id) : PairKey(bodyB.id, bodyA.id));
  }
  std::sort(overlapping.begin(), overlapping.end());
}

void PhysicsWorld::Impl::FindPassThroughs(float maxSweepDistance) {
  const std::function<bool(std::uint64_t)> sampled = [this](std::uint64_t key) {
    if (std::binary_search(overlapping.begin(), overlapping.end(), key)) return true;
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                     [](const PairState& pair, std::uint64_t k) { return pair.key < k; });
    return it != pairs.end() && it->key == key;
  };

  // Pass-throughs: pairs outside at both samples whose straight move crossed in between.
  passing.clear();
  for (const Mover& mover : movers) {
    const auto found = byId.find(mover.id);
    if (found == byId.end()) continue;
    Body& body = *found->second;
    body.moving = false;
    if (!body.inWorld || !body.convex) continue;
    const btTransform& to = body.object.getWorldTransform();
    const float moved = (to.getOrigin() - mover.from.getOrigin()).length();
    if (moved > maxSweepDistance) continue;  // a teleport
    sweepHits.clear();
    SweepCallback sweep(body, sweepHits, sampled);
    world.convexSweepTest(static_cast<const btConvexShape*>(body.shape.get()), mover.from, to, sweep);
    for (Body* other : sweepHits)
      passing.push_back(body.trigger ? PairKey(body.id, other->id) : PairKey(other->id, body.id));
  }
  movers.clear();
  std::sort(passing.begin(), passing.end());
  passing.erase(std::unique(passing.begin(), passing.end()), passing.end());
}

PhysicsWorld::Impl::Changes PhysicsWorld::Impl::UpdatePairs() {
  // The new pair state; exits and enters against the old one.
  std::vector<PairState> next;
  next.reserve(overlapping.size());
  Changes changes;
  std::vector<std::size_t> entering;  // indices into next
  std::size_t old = 0;
  for (const std::uint64_t key : overlapping) {
    while (old < pairs.size() && pairs[old].key < key) changes.exits.push_back(std::move(pairs[old++]));
    Body& trigger = *byId.at(static_cast<std::uint32_t>(key >> 32));
    Body& other = *byId.at(static_cast<std::uint32_t>(key & 0xFFFFFFFFu));
    if (old < pairs.size() && pairs[old].key == key) {
      PairState kept = std::move(pairs[old++]);
      if (const Node* node = other.node.TryGet()) kept.otherName = node->name();
      next.push_back(std::move(kept));
    } else {
      entering.push_back(next.size());
      next.push_back(MakePair(trigger, other));
    }
  }
  while (old < pairs.size()) changes.exits.push_back(std::move(pairs[old++]));
  changes.passes.reserve(passing.size());
  for (const std::uint64_t key : passing)
    changes.passes.push_back(MakePair(*byId.at(static_cast<std::uint32_t>(key >> 32)),
                                      *byId.at(static_cast<std::uint32_t>(key & 0xFFFFFFFFu))));
  // Copies for delivery: handlers may add, remove or move colliders.
  changes.enters.reserve(entering.size());
  for (std::size_t index : entering) changes.enters.push_back(next[index]);
  pairs = std::move(next);
  return changes;
}

void PhysicsWorld::Step() {
  Impl& impl = *impl_;
  // A step inside a notification would deliver from a half-updated pair state.
  if (impl.stepping) throw EngineError("physics step called from inside a trigger notification");
  impl.stepping = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{impl.stepping};
  SyncTransforms();  // 1. poses
  impl.FindOverlaps();  // 2. what overlaps now
  impl.FindPassThroughs(settings_.maxSweepDistance);  // 3. what crossed in between
  const Impl::Changes changes = impl.UpdatePairs();  // 4. against the last step, then tell
  for (const PairState& pair : changes.exits) Deliver(pair, false);
  for (const PairState& pair : changes.enters) Deliver(pair, true);
  for (const PairState& pair : changes.passes) {
    Deliver(pair, true);
    Deliver(pair, false);
  }
}

PhysicsStats PhysicsWorld::stats() const {
  PhysicsStats stats;
  for (const auto& body : impl_->bodies) stats.colliders += body->inWorld ? 1 : 0;
  stats.triggerPairs = impl_->pairs.size();
  stats.synced = impl_->lastSynced;
  return stats;
}

}  // namespace burrow::physics
