// The CPU half of a frame: which meshes to draw, in which order, and the static batches.
// Opaque draws go nearest first, transparent ones back to front, each by the view depth of
// its bounds' centre (a submesh's own where a mesh is drawn with its node's matrix). Nothing here needs a
// GPU, so the ordering rules are tested without one.
#pragma once

#include "platform/engine/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace burrow {

class RenderScene;
class MeshRenderer;
class ParticleSystem;

struct DrawItem {
  std::shared_ptr<const Mesh> mesh;
  std::uint32_t submesh = 0;
  const Material* material = nullptr;
  // The material's version as planned: the draw compares it with the last one's without
  // reading the material, which by then has mostly left the cache.
  std::uint64_t materialVersion = 0;
  Mat4 model{1};
  // A skinned draw's bones: FramePlan::palettes from paletteFirst (none: not skinned).
  std::uint32_t paletteFirst = 0;
  std::uint32_t paletteCount = 0;
  const ParticleSystem* particles = nullptr;  // a particle system instead of a mesh
  float depth = 0;                          // view-space distance along the camera's forward
  bool castsShadows = false;
};

// Opaque static renderers merged, per material look, into world-space meshes.
class StaticBatcher {
 public:
  struct Batch {
    Material material;
    std::shared_ptr<const Mesh> mesh;
    std::size_t members = 0;
    bool castsShadows = false;
    int zone = 0;  // a caster's ShadowZone (the storey it stands in, or outdoors)
  };

  // Rebuilds when static renderers joined or left, moved, or changed a material.
  // Returns true when it rebuilt.
  bool Update(const RenderScene& scene);
  const std::vector<Batch>& batches() const { return batches_; }
  // True for renderers drawn through a batch (the frame plan skips them).
  bool Batched(const MeshRenderer* renderer) const;

 private:
  struct Member {
    const MeshRenderer* renderer;
    unsigned transformVersion;
    std::vector<std::uint64_t> materialVersions;
    const Mesh* mesh;
  };
  static bool Batchable(const MeshRenderer& renderer);
  bool Stale(const RenderScene& scene) const;
  void Rebuild(const RenderScene& scene);

  std::uint64_t sceneId_ = 0;  // members belong to this scene; another scene's never count
  std::uint64_t sceneVersion_ = ~std::uint64_t(0);
  std::vector<Member> members_;
  std::unordered_set<const MeshRenderer*> batched_;
  std::vector<Batch> batches_;
};

struct FrameView {
  Vec3 position{0};
  Vec3 forward{0, 0, 1};
  Mat4 viewProjection{1};
};

struct FramePlan {
  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  std::vector<DrawItem> seeThrough;  // after the transparent ones, where hidden
  std::vector<const StaticBatcher::Batch*> staticBatches;
  // The bone palettes of the skinned renderers drawn, one after another.
  std::vector<Mat4> palettes;
  void Clear() {
    opaque.clear();
    transparent.clear();
    seeThrough.clear();
    staticBatches.clear();
    palettes.clear();
  }
};

// Fills `plan` with what `view` sees (bounds outside the frustum are skipped). A skinned
// renderer is bounded by its bones as they stand this frame, so a limb swung out of the
// bind pose's box is still seen; one culled gives the plan no palette.
void BuildFramePlan(const RenderScene& scene, const StaticBatcher& batcher, const FrameView& view, FramePlan& plan);
// Farthest first; equal depths keep their order.
void SortBackToFront(std::vector<DrawItem>& items);
// Nearest first, so the depth test turns away what they hide before it is shaded (the
// software rasteriser skips shading a block whose pixels all fail it); equal depths by
// shader, then mesh, so state changes stay few.
void SortFrontToBack(std::vector<DrawItem>& items);
// The frustum of a view-projection matrix as planes, worked out once per frame.
class FrustumPlanes {
 public:
  explicit FrustumPlanes(const Mat4& viewProjection);
  // True when the sphere lies at least partly inside.
  bool Touches(const Vec3& centre, float radius) const;
  // True unless the box lies wholly outside one plane.
  bool Touches(const Bounds& box) const;

 private:
  Vec4 planes_[6];
  int count_ = 0;
};

// True when the sphere lies at least partly inside the frustum of `viewProjection`.
bool SphereInFrustum(const Mat4& viewProjection, const Vec3& centre, float radius);

}  // namespace burrow
