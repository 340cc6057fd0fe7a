// The render components content uses:
//   {"type": "Camera", "fieldOfView": 60, "minimumHorizontalFov": 0, "near": 0.1, "far": 200, "main": true,
//    "clear": "sky" | "color", "background": "#RRGGBB", "skyTop": ..., "skyHorizon": ...}
//   {"type": "DirectionalLight", "color": "#FFF4E0", "intensity": 1, "ambient": "#404850",
//    "groundAmbient": "#50483C", "shadows": true, "shadowDistance": 12}
//      (shines along its node's forward, +z; ambient from the sky above, groundAmbient from
//       below; shadows within shadowDistance metres of what the camera looks at)
//   {"type": "MeshFilter", "mesh": "primitive:box"}           (names: see mesh.h)
//   {"type": "MeshRenderer", "materials": ["Materials/Wood"], "static": true, "castShadows": false}
//      ("material": "Materials/Wood" for one; one material per submesh, the last repeats)
//   {"type": "SkinnedMeshRenderer", "mesh": "Models/Rabbit", "materials": [...],
//    "rootBone": "Armature"}   (bones are the nodes named by the mesh's skin, found under
//                               the nearest node named as the root bone: this node's
//                               subtree first, then each ancestor's in turn; without a
//                               root bone, under the parent of the nearest first bone)
// A renderer's materials are its own instances: changing one never changes another's.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace burrow {

class RenderScene;

class Camera : public Component {
  BURROW_COMPONENT(Camera)
 public:
  enum class Clear { Color, Sky };

  float fieldOfView = 60;  // vertical, degrees
  // On a narrow (portrait) screen the vertical angle widens so that at least this many degrees
  // show across, up to kMaxWidenedFov; 0 keeps the vertical angle whatever the shape.
  float minimumHorizontalFov = 0;
  static constexpr float kMaxWidenedFov = 100;
  float nearClip = 0.1f;
  float farClip = 200;
  bool main = false;
  Clear clear = Clear::Sky;
  Vec4 background{0.45f, 0.6f, 0.8f, 1};
  Vec4 skyTop{0.3f, 0.5f, 0.85f, 1};
  Vec4 skyHorizon{0.8f, 0.86f, 0.92f, 1};
  // Where the lens sits off the node, in world metres: a camera whose node stands on a wall
  // looks from a little in front of it, so the near plane never reaches into the wall.
  Vec3 eyeShift{0};
  // A turn of the lens in world space on top of the node's rotation: a follow camera pushed
  // in close looks down to keep its character in view.
  Quat lensTurn{1, 0, 0, 0};

  // The point it looks from: its node's position and the shift.
  Vec3 EyePosition() const;
  // The way it looks: its node's rotation and the lens's turn.
  Quat LensRotation() const;
  // The running scene's main camera (see RenderScene::mainCamera), or nullptr.
  static Camera* Main();

  // The vertical field of view the camera draws with on a screen of this aspect (width over height).
  float VerticalFov(float aspect) const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // Screen pixels (origin bottom-left, y up) and the distance in front of the camera; a
  // point behind the camera has a negative z.
  Vec3 WorldToScreenPoint(const Vec3& world, float screenWidth, float screenHeight) const;

  void Deserialize(const ContentFields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class DirectionalLight : public Component {
  BURROW_COMPONENT(DirectionalLight)
 public:
  Vec4 color{1, 1, 1, 1};
  float intensity = 1;
  std::optional<Vec4> ambient;
  std::optional<Vec4> groundAmbient;  // the hemisphere's lower half; a dimmer sky ambient without it
  bool shadows = true;
  float shadowDistance = 12;

  Vec3 direction() const;  // the way the light travels
  void Deserialize(const ContentFields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

class MeshFilter : public Component {
  BURROW_COMPONENT(MeshFilter)
 public:
  const std::string& meshName() const { return meshName_; }
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  // Loads the named mesh (an error line and no mesh when it cannot).
  void SetMesh(std::string name);
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  void Deserialize(const ContentFields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string meshName_;
  std::shared_ptr<const Mesh> mesh_;
};

// Shared by mesh and skinned mesh renderers: material instances by submesh.
class RendererBase : public Component {
 public:
  // The instance for submesh `index` (the last one repeats); raises EngineError when the
  // renderer has no material.
  Material& material(std::size_t index = 0);
  const Material& material(std::size_t index = 0) const;
  std::vector<Material>& materials() { return materials_; }
  const std::vector<Material>& materials() const { return materials_; }
  // Replaces the instances with fresh copies of the named materials.
  void SetMaterials(const std::vector<std::string>& paths);
  // Whether it darkens what lies behind it from the sun (content "castShadows", default true;
  // the house's shell says false, so rooms are lit from above as by a ceiling light).
  bool castsShadows() const { return castShadows_; }

  void Deserialize(const ContentFields& fields) override;

 protected:
  void LoadMaterials();

  std::vector<std::string> materialPaths_;
  std::vector<Material> materials_;
  bool castShadows_ = true;
};

class MeshRenderer : public RendererBase {
  BURROW_COMPONENT(MeshRenderer)
 public:
  // Static renderers are merged with others sharing their material look into one buffer;
  // moving one after the scene loads rebuilds its batch.
  bool isStatic() const { return static_; }
  void SetStatic(bool value);
  // The mesh of this node's MeshFilter, or nullptr.
  const Mesh* mesh() const;
  // The node's MeshFilter, or nullptr; found again only after the world's structure changed
  // (the renderer asks every frame).
  const MeshFilter* filter() const;

  void Deserialize(const ContentFields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool static_ = false;
  mutable const MeshFilter* filter_ = nullptr;
  mutable std::uint64_t filterVersion_ = ~std::uint64_t(0);
};

class SkinnedMeshRenderer : public RendererBase {
  BURROW_COMPONENT(SkinnedMeshRenderer)
 public:
  static constexpr std::size_t kMaxBones = 64;

  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::string name);
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  // The skeleton's top bone, by name: the nearest node of that name, looking under this
  // node, then under its parent, and so on up.
  void SetRootBone(std::string name) {
    rootBone_ = std::move(name);
    bound_ = false;
  }
  // Finds the bone nodes again (after re-parenting or replacing the skeleton).
  void Rebind();
  // Appends the world matrices that take bind-pose vertices to their skinned place, one per
  // bone (at most kMaxBones). An unbound bone follows this renderer's node.
  void AppendBonePalette(std::vector<Mat4>& palette);
  void ComputeBonePalette(std::vector<Mat4>& palette) {
    palette.clear();
    AppendBonePalette(palette);
  }
  // A world box holding every vertex as `palette` (this mesh's, from AppendBonePalette) skins
  // it, whatever the pose; nullopt when the skin cannot be bounded so (weights that do not
  // sum to one, a bone past the palette): such a mesh is never culled.
  std::optional<Bounds> PoseBounds(const Mat4* palette, std::size_t count) const;
  const std::vector<Handle<Node>>& bones() const { return bones_; }

  void Deserialize(const ContentFields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string meshName_;
  std::string rootBone_;
  std::shared_ptr<const Mesh> mesh_;
  std::vector<Handle<Node>> bones_;
  bool bound_ = false;
  // Per palette entry, the bind-pose box of the vertices that bone moves: a skinned vertex is
  // a blend of its bones' matrices, so it lies in the hull of those boxes as the bones place
  // them. Measured once per mesh.
  struct SkinBoxes {
    const Mesh* mesh = nullptr;
    bool bounded = false;
    float weightSlack = 0;  // the largest distance of a vertex's weights' sum from one
    std::vector<Bounds> boxes;
    std::vector<bool> moves;  // the bone moves some vertex
  };
  mutable SkinBoxes skinBoxes_;
};

void RegisterRenderComponents(class ComponentRegistry& registry);

}  // namespace burrow
