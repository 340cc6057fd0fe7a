// Meshes on the CPU: vertices, 32-bit indices split into submeshes (one material each) and,
// for skinned meshes, per-vertex bone weights with the bones' names and inverse bind poses.
// Triangles wind clockwise seen from their front, as the world is left-handed: for a
// triangle (a, b, c), cross(b - a, c - a) points out of the front face.
//
// Content names a mesh by resource path:
//   "primitive:box"       unit cube centred on the origin
//   "primitive:sphere"    diameter 1
//   "primitive:cylinder"  radius 0.5, height 1 (y from -0.5 to 0.5)
//   "primitive:capsule"   radius 0.5, height 2 overall
//   "primitive:cone"      base radius 0.5 at y -0.5, apex at y 0.5
//   "primitive:plane"     1 x 1 in x and z, facing +y
//   "Models/Rabbit"       first mesh of Models/Rabbit.glb or Models/Rabbit.gltf
//   "Models/House#Door"   the mesh named "Door" in that file ("#2": the third mesh)
#pragma once

#include "platform/engine/math.h"

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

class Resources;

struct MeshVertex {
  Vec3 position{0};
  Vec3 normal{0, 1, 0};
  Vec2 uv{0};
};

struct BoneWeights {
  glm::u16vec4 bones{0};
  Vec4 weights{1, 0, 0, 0};
};

struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct Bounds {
  Vec3 min{0};
  Vec3 max{0};
  Vec3 centre() const { return (min + max) * 0.5f; }
};

struct Mesh {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<SubMesh> submeshes;  // at least one when there are indices
  // Per vertex, or empty for white: rgb a tint in sRGB that multiplies the albedo, a the baked
  // ambient occlusion (1 open, 0 fully occluded). Apart from the vertices so meshes without
  // colours pay nothing.
  std::vector<Vec4> colors;
  // Skinned meshes only: one entry per vertex, and per bone its name and inverse bind matrix.
  std::vector<BoneWeights> skin;
  std::vector<std::string> boneNames;
  std::vector<Mat4> inverseBindMatrices;
  Bounds bounds;
  // Per submesh, the box of the vertices its triangles use.
  std::vector<Bounds> submeshBounds;

  std::size_t triangleCount() const { return indices.size() / 3; }
  bool skinned() const { return !skin.empty(); }
  bool colored() const { return !colors.empty(); }
  Vec4 ColorAt(std::size_t vertex) const { return vertex < colors.size() ? colors[vertex] : Vec4(1); }
  // A submesh's box; the whole mesh's for one Finish() has not seen.
  const Bounds& SubmeshBounds(std::size_t submesh) const {
    return submesh < submeshBounds.size() ? submeshBounds[submesh] : bounds;
  }
  // Recomputes the bounds (the whole mesh's and each submesh's) from the vertices and makes
  // one submesh if there is none.
  void Finish();
};

// Mesh assets by content name, loaded once and shared (renderers never change them).
class MeshLibrary {
 public:
  explicit MeshLibrary(const Resources* resources) : resources_(resources) {}
  // nullptr with an error line naming the mesh when it cannot be loaded. Thread-safe: a
  // scene's meshes load on its loading thread; asking for one that thread is reading waits
  // for that read rather than reading it again.
  std::shared_ptr<const Mesh> Load(std::string_view name);
  // Lets go of the meshes nobody else holds (the scene that used them ended); a later Load
  // reads them again. Failed loads stay remembered, so they still log once.
  void ReleaseUnused();

 private:
  std::shared_ptr<const Mesh> Read(std::string_view name) const;

  const Resources* resources_;
  std::mutex mutex_;
  std::map<std::string, std::shared_future<std::shared_ptr<const Mesh>>, std::less<>> cache_;
};

}  // namespace burrow
