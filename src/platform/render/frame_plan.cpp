/*
 * Decides on the CPU what a frame draws and in which order. StaticBatcher first bakes opaque
 * static renderers into shared world-space meshes, and redoes this only when its recorded versions
 * no longer match. BuildFramePlan then takes those batches, skips the renderers inside them, culls
 * the remaining meshes and skinned meshes against the frustum planes and sorts the resulting items
 * into three lists by view depth. The plan holds plain pointers to batches, materials and particle
 * systems, so StaticBatcher::Update must run before the plan is built, and those objects must stay
 * put until it is drawn.
 */
#include "platform/render/frame_plan.h"

#include "platform/engine/node.h"
#include "platform/render/particles.h"
#include "platform/render/render_components.h"
#include "platform/render/shadow_frame.h"
#include "platform/render/render_scene.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace burrow {

// ---------------------------------------------------------------- static batches

bool StaticBatcher::Batchable(const MeshRenderer& renderer) {
  // Rebuild dereferences the mesh without a check of its own and relies on this one. A single
  // non-opaque material keeps the whole renderer out, since blended surfaces need a depth order of
  // their own that a merged mesh cannot give.
  if (!renderer.isStatic() || !renderer.mesh() || renderer.materials().empty()) return false;
  for (const auto& material : renderer.materials())
    if (material.queue() != RenderQueue::Opaque) return false;
  return true;
}

bool StaticBatcher::Stale(const RenderScene& scene) const {
  // This comes before the member loop because the members hold raw renderer pointers, which are
  // followed only while the scene and its static version are those of the last rebuild.
  if (scene.id() != sceneId_ || scene.staticVersion() != sceneVersion_) return true;
  for (const Member& m : members_) {
    if (m.renderer->transform().version() != m.transformVersion || m.renderer->mesh() != m.mesh) return true;
    const auto& materials = m.renderer->materials();
    // The sizes must match before the loop, which indexes the stored versions by the current
    // material count.
    if (materials.size() != m.materialVersions.size()) return true;
    for (std::size_t i = 0; i < materials.size(); ++i)
      if (materials[i].version() != m.materialVersions[i]) return true;
  }
  return false;
}

// The return value tells the caller that the old batch meshes were let go; the GL renderer then
// drops their GPU copies.
bool StaticBatcher::Update(const RenderScene& scene) {
  if (!Stale(scene)) return false;
  Rebuild(scene);
  return true;
}

bool StaticBatcher::Batched(const MeshRenderer* renderer) const {
  return !batched_.empty() && batched_.contains(renderer);
}

void StaticBatcher::Rebuild(const RenderScene& scene) {
  sceneId_ = scene.id();
  sceneVersion_ = scene.staticVersion();
  members_.clear();
  batched_.clear();
  batches_.clear();
  // Runs parallel to batches_: building[b] is the still writable mesh of batches_[b], whose own
  // pointer is to const and stays null until the last loop.
  std::vector<std::shared_ptr<Mesh>> building;
  const Bounds shelter = scene.ShelterBounds();
  for (const MeshRenderer* renderer : scene.meshRenderers()) {
    if (!Batchable(*renderer)) continue;
    const Mesh& mesh = *renderer->mesh();
    Member member{renderer, renderer->transform().version(), {}, &mesh};
    for (const auto& material : renderer->materials()) member.materialVersions.push_back(material.version());
    members_.push_back(std::move(member));
    batched_.insert(renderer);

    const Mat4& model = renderer->transform().localToWorld();
    // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1, 1)
    // multiplies normals by (0.5, 1, 1) before they are normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    // Casters are batched by where they stand, so a shadow map can take one storey's alone.
    const bool casts = renderer->castsShadows();
    // Renderers that cast nothing share zone 0, so where they stand never splits their batches.
    const int zone = casts ? ShadowZone(mesh.bounds, model, shelter) : 0;
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
      const Material& material = renderer->material(s);
      // One past the end means no match yet, and is also the index the new batch gets if none is
      // found.
      std::size_t target = batches_.size();
      for (std::size_t b = 0; b < batches_.size(); ++b)
        if (batches_[b].castsShadows == casts && batches_[b].zone == zone && batches_[b].material.SameLook(material))
          target = b;
      if (target == batches_.size()) {
        batches_.push_back({material, nullptr, 0, casts, zone});
        auto made = std::make_shared<Mesh>();
        made->name = "static batch";
        building.push_back(made);
      }
      Mesh& out = *building[target];
      // Counts submeshes, not renderers: one renderer with three submeshes of the same look adds
      // 3.
      ++batches_[target].members;
      // Only the vertices this submesh uses, renumbered.
      std::vector<std::uint32_t> remap(mesh.vertices.size(), ~0u);
      const SubMesh& sub = mesh.submeshes[s];
      for (std::uint32_t i = 0; i < sub.indexCount; ++i) {
        const std::uint32_t source = mesh.indices[sub.firstIndex + i];
        // ~0u marks a vertex not copied yet. With 100 vertices already in the batch, source
        // indices 7, 9, 7 become 100, 101, 100, and vertex 7 is copied once.
        if (remap[source] == ~0u) {
          remap[source] = static_cast<std::uint32_t>(out.vertices.size());
          MeshVertex v = mesh.vertices[source];
          // Positions are baked into world space, which is why batches are drawn with an identity
          // matrix.
          v.position = Vec3(model * Vec4(v.position, 1));
          const Vec3 n = normalMatrix * v.normal;
          v.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : Vec3(0, 1, 0);
          out.vertices.push_back(v);
          // A batch keeps colours once any member brings them; the others' are white.
          if (mesh.colored() || out.colored()) {
            // The new vertex is already in, hence the minus one: if the first coloured vertex
            // follows 10 plain ones, the colours are filled to 10 whites and its own becomes the
            // 11th.
            out.colors.resize(out.vertices.size() - 1, Vec4(1));
            out.colors.push_back(mesh.ColorAt(source));
          }
        }
        out.indices.push_back(remap[source]);
      }
      // A mirroring scale turns the triangles around; turn them back.
      if (mirrored)
        for (std::size_t i = out.indices.size() - sub.indexCount; i + 2 < out.indices.size(); i += 3)
          std::swap(out.indices[i + 1], out.indices[i + 2]);
    }
  }
  // Finished only after the last renderer, since any of them may still append to any batch.
  for (std::size_t b = 0; b < batches_.size(); ++b) {
    building[b]->Finish();
    batches_[b].mesh = building[b];
  }
}

// ---------------------------------------------------------------- the plan

FrustumPlanes::FrustumPlanes(const Mat4& m) {
  // Gribb-Hartmann planes from the rows of the matrix, normalised so distances are true.
  const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
  const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
  const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
  const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
  // A point is inside when -w <= x <= w in clip space, and likewise for y and z. The left side, x
  // + w >= 0, is the dot product with row3 + row0; for an identity matrix that is the plane (1, 0,
  // 0, 1), or x >= -1.
  const Vec4 raw[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (const Vec4& p : raw) {
    const float length = glm::length(Vec3(p));
    // A plane with next to no normal has no direction to test and would divide by almost zero. It
    // is left out, so count_ may end below 6 and the tests then reject less.
    if (length >= 1e-12f) planes_[count_++] = p / length;
  }
}

bool FrustumPlanes::Touches(const Vec3& centre, float radius) const {
  // Planes face inwards, so a negative distance is outside. For the plane x >= -1, a centre at x =
  // -3 has distance -2: radius 1 is rejected, radius 2 just touches. A sphere beyond a corner can
  // pass all planes, which costs a draw but loses nothing visible.
  for (int i = 0; i < count_; ++i)
    if (glm::dot(Vec3(planes_[i]), centre) + planes_[i].w < -radius) return false;
  return true;
}

bool FrustumPlanes::Touches(const Bounds& box) const {
  const Vec3 centre = box.centre();
  const Vec3 half = (box.max - box.min) * 0.5f;
  for (int i = 0; i < count_; ++i) {
    const Vec3 normal(planes_[i]);
    // The right side is the box's reach along the normal: half extents (1, 2, 3) against the
    // normal (0.6, 0.8, 0) reach 0.6 + 1.6 = 2.2.
    if (glm::dot(normal, centre) + planes_[i].w < -glm::dot(glm::abs(normal), half)) return false;
  }
  return true;
}

// Works the planes out again on each call; for many spheres against one matrix, keep a
// FrustumPlanes as BuildFramePlan does.
bool SphereInFrustum(const Mat4& viewProjection, const Vec3& centre, float radius) {
  return FrustumPlanes(viewProjection).Touches(centre, radius);
}

namespace {

// The longest of the matrix's three axes, compared squared so that one root is enough: a scale of
// (1, 3, 2) compares 1, 9 and 4 and gives 3.
float MaxScale(const Mat4& model) {
  const auto squared = [](const Vec4& axis) { return glm::dot(Vec3(axis), Vec3(axis)); };
  return std::sqrt(std::max({squared(model[0]), squared(model[1]), squared(model[2])}));
}

// AddItems depends on the materials not being empty, as its size() - 1 would wrap around at zero.
bool Drawable(const std::shared_ptr<const Mesh>& mesh, const std::vector<Material>& materials) {
  return mesh && !mesh->indices.empty() && !materials.empty();
}

// Without a `depth`, each submesh has its own, from its bounds' centre: one mesh may hold a
// whole storey, its submeshes far apart.
void AddItems(const std::shared_ptr<const Mesh>& mesh, const std::vector<Material>& materials, const Mat4& model,
              std::uint32_t paletteFirst, std::uint32_t paletteCount, std::optional<float> depth, bool castsShadows,
              const FrameView& view, FramePlan& plan) {
  for (std::uint32_t s = 0; s < mesh->submeshes.size(); ++s) {
    // Submeshes beyond the material list share its last entry: with two materials, submesh 3 takes
    // index 1.
    const Material& material = materials[std::min<std::size_t>(s, materials.size() - 1)];
    const float itemDepth =
        depth ? *depth : glm::dot(Vec3(model * Vec4(mesh->SubmeshBounds(s).centre(), 1)) - view.position, view.forward);
    // The item points into the renderer's own material list, which must not be resized before the
    // plan is drawn.
    DrawItem item{mesh, s, &material, material.version(), model, paletteFirst, paletteCount, nullptr, itemDepth, castsShadows};
    const RenderQueue queue = material.queue();
    (queue == RenderQueue::Transparent ? plan.transparent : queue == RenderQueue::SeeThrough ? plan.seeThrough : plan.opaque)
        .push_back(std::move(item));
  }
}

// A mesh drawn with its node's matrix: culled by its bounds' sphere.
void AddMesh(const std::shared_ptr<const Mesh>& mesh, const std::vector<Material>& materials, const Mat4& model,
             bool castsShadows, const FrameView& view, const FrustumPlanes& frustum, FramePlan& plan) {
  if (!Drawable(mesh, materials)) return;
  const Vec3 centre = Vec3(model * Vec4(mesh->bounds.centre(), 1));
  // Half the box's diagonal, grown by the largest scale: a 2 x 4 x 4 box has diagonal 6, so at
  // scale 2 the radius is 6.
  const float radius = glm::length(mesh->bounds.max - mesh->bounds.min) * 0.5f * MaxScale(model);
  if (!frustum.Touches(centre, radius)) return;
  AddItems(mesh, materials, model, 0, 0, std::nullopt, castsShadows, view, plan);
}

// A skinned mesh, bounded by its bones as they stand.
void AddSkinned(SkinnedMeshRenderer& renderer, const FrameView& view, const FrustumPlanes& frustum, FramePlan& plan) {
  const std::shared_ptr<const Mesh>& mesh = renderer.mesh();
  if (!Drawable(mesh, renderer.materials())) return;
  const Mat4& model = renderer.transform().localToWorld();
  // Without weights it is drawn as a plain mesh, with its node's matrix.
  if (!mesh->skinned()) return AddMesh(mesh, renderer.materials(), model, renderer.castsShadows(), view, frustum, plan);
  const std::size_t first = plan.palettes.size();
  // The palette is appended before culling because the pose's box is computed from it; a culled
  // renderer takes it back off below. Palettes that stay are never empty, so each drawn renderer
  // has its own paletteFirst, by which the GL renderer tells whether a palette is already
  // uploaded.
  renderer.AppendBonePalette(plan.palettes);
  const std::size_t count = plan.palettes.size() - first;
  if (count == 0) return;  // no bones: nothing would place its vertices
  Vec3 centre = Vec3(model * Vec4(mesh->bounds.centre(), 1));
  // Without a pose box the renderer is not culled, and its depth comes from the mesh's own bounds
  // under the node's matrix.
  if (const auto box = renderer.PoseBounds(&plan.palettes[first], count)) {
    if (!frustum.Touches(*box)) {
      plan.palettes.resize(first);
      return;
    }
    centre = box->centre();
  }
  // All submeshes get one depth here, so the stable sorts leave blended ones in submesh order.
  AddItems(mesh, renderer.materials(), model, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count),
           glm::dot(centre - view.position, view.forward), renderer.castsShadows(), view, plan);
}

}  // namespace

void SortBackToFront(std::vector<DrawItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

void SortFrontToBack(std::vector<DrawItem>& items) {
  const auto nearer = [](const DrawItem& a, const DrawItem& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    // Shaders are compared only when the material pointers differ. Both materials are then read,
    // so particle items, which have none, do not belong in this sort.
    if (a.material != b.material && a.material->shader() != b.material->shader())
      return a.material->shader() < b.material->shader();
    // The address only groups equal meshes together; which group comes first has no meaning.
    return a.mesh.get() < b.mesh.get();
  };
  // A camera standing still keeps the order of the last frame: most frames need no sort.
  if (!std::is_sorted(items.begin(), items.end(), nearer)) std::stable_sort(items.begin(), items.end(), nearer);
}

void BuildFramePlan(const RenderScene& scene, const StaticBatcher& batcher, const FrameView& view, FramePlan& plan) {
  plan.Clear();
  const FrustumPlanes frustum(view.viewProjection);
  // Batches enter whole, without a frustum test, and by address: a later rebuild would leave these
  // pointers dangling.
  for (const auto& batch : batcher.batches()) plan.staticBatches.push_back(&batch);
  // The renderers lie scattered in memory and each is read once a frame: ask for the next
  // ones' memory (the renderer, then its node, transform and materials) while this one is placed.
  const auto& renderers = scene.meshRenderers();
  for (std::size_t i = 0; i < renderers.size(); ++i) {
    // Two distances, because reaching the node means reading the renderer first: renderer 8 is
    // requested at i = 0, its node, transform and materials at i = 4, and it is placed at i = 8.
    if (i + 8 < renderers.size()) __builtin_prefetch(renderers[i + 8]);
    if (i + 4 < renderers.size()) {
      const Node& next = renderers[i + 4]->node();
      __builtin_prefetch(&next);
      __builtin_prefetch(&next.transform());
      if (!renderers[i + 4]->materials().empty()) __builtin_prefetch(renderers[i + 4]->materials().data());
    }
    MeshRenderer* renderer = renderers[i];
    // Its triangles are already in a batch and would be drawn twice.
    if (batcher.Batched(renderer)) continue;
    const MeshFilter* filter = renderer->filter();
    if (!filter) continue;
    AddMesh(filter->mesh(), renderer->materials(), renderer->transform().localToWorld(), renderer->castsShadows(), view,
            frustum, plan);
  }
  for (SkinnedMeshRenderer* renderer : scene.skinnedRenderers()) AddSkinned(*renderer, view, frustum, plan);
  for (const ParticleSystem* system : scene.particleSystems()) {
    if (system->particles().empty()) continue;
    DrawItem item;
    item.particles = system;
    // A system is sorted as one item by its spawn centre and is not culled. Its mesh and material
    // stay null, so the draw has to check `particles` first.
    item.depth = glm::dot(system->SpawnCentre() - view.position, view.forward);
    plan.transparent.push_back(std::move(item));
  }
  // Sorting waits until all sources have been added, so skinned meshes mix with plain ones and
  // particles with transparent meshes.
  SortFrontToBack(plan.opaque);
  SortBackToFront(plan.transparent);
  SortBackToFront(plan.seeThrough);
}

}  // namespace burrow
