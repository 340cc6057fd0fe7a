/*
 * Ties nodes to the renderer: cameras, lights and mesh renderers take their settings in
 * Deserialize, load meshes and materials in Awake, and are listed with the current RenderScene
 * while enabled. The scene may be absent, so each use of it is checked. Changes that static
 * geometry depends on are reported through TouchStatic. A skinned renderer finds its bones on
 * first use, appends their matrices to a palette, and derives a world box from such a palette.
 */
#include "platform/render/render_components.h"

#include "platform/engine/content.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/render/particles.h"
#include "platform/render/render_scene.h"
#include "platform/render/weather_mood.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace burrow {

// ---------------------------------------------------------------- Camera

Camera* Camera::Main() {
  RenderScene* scene = RenderScene::Current();
  return scene ? scene->mainCamera() : nullptr;
}

// eyeShift is added after the node's transform, so it is a world-space offset that does not turn
// with the camera.
Vec3 Camera::EyePosition() const { return transform().position() + eyeShift; }
// lensTurn multiplies from the left, so it turns about world axes after the node's own rotation.
Quat Camera::LensRotation() const { return lensTurn * transform().rotation(); }

// The pose holds only position and rotation, so the node's scale never reaches the view.
Mat4 Camera::ViewMatrix() const {
  const Mat4 pose = glm::translate(Mat4(1), EyePosition()) * glm::mat4_cast(LensRotation());
  return glm::inverse(pose);
}

// With a minimum of 60 degrees across and aspect 0.5, the needed angle is 2 * atan(tan(30) / 0.5),
// about 98 degrees, capped at kMaxWidenedFov. At aspect 2 it is about 32, so an authored 60 stays.
float Camera::VerticalFov(float aspect) const {
  if (!(minimumHorizontalFov > 0) || !(aspect > 0)) return fieldOfView;
  // The vertical angle that shows the minimum across, never narrower than the authored one.
  const float needed = 2 * glm::degrees(std::atan(std::tan(glm::radians(minimumHorizontalFov) / 2) / aspect));
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires; an authored angle above kMaxWidenedFov is thus returned unchanged.
  return std::clamp(needed, fieldOfView, std::max(fieldOfView, kMaxWidenedFov));
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(VerticalFov(aspect)), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

// Clip coordinates -1..1 map to 0..size, so a point on the view axis lands at (960, 540) on a 1920
// x 1080 screen, with y growing upward. The returned z is the depth along the view direction:
// check it before using x and y, since a point behind the camera has negative z and mirrored
// coordinates.
Vec3 Camera::WorldToScreenPoint(const Vec3& world, float screenWidth, float screenHeight) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1);
  const Vec4 clip = ProjectionMatrix(screenHeight > 0 ? screenWidth / screenHeight : 1.0f) * view;
  // Keeps the division finite for a point in the camera's own plane, where clip.w is 0.
  const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
  return {(clip.x / w * 0.5f + 0.5f) * screenWidth, (clip.y / w * 0.5f + 0.5f) * screenHeight, view.z};
}

void Camera::Deserialize(const ContentFields& fields) {
  fieldOfView = fields.Float("fieldOfView", fieldOfView);
  nearClip = fields.Float("near", nearClip);
  farClip = fields.Float("far", farClip);
  // The range checks are written as negated comparisons so that NaN fails them too.
  if (!(fieldOfView > 0 && fieldOfView < 180)) fields.Fail("fieldOfView", "field of view must lie in (0, 180) degrees");
  minimumHorizontalFov = fields.Float("minimumHorizontalFov", minimumHorizontalFov);
  if (!(minimumHorizontalFov >= 0 && minimumHorizontalFov < 180))
    fields.Fail("minimumHorizontalFov", "a minimum horizontal field of view must lie in [0, 180) degrees");
  if (!(nearClip > 0)) fields.Fail("near", "near clip must be positive");
  if (!(farClip > nearClip)) fields.Fail("far", "far clip must lie beyond the near clip");
  main = fields.Bool("main", main);
  const std::string mode = fields.String("clear", clear == Clear::Sky ? "sky" : "color");
  if (mode == "sky") clear = Clear::Sky;
  else if (mode == "color") clear = Clear::Color;
  else fields.Fail("clear", "clear must be \"sky\" or \"color\"");
  background = fields.Color("background", background);
  skyTop = fields.Color("skyTop", skyTop);
  skyHorizon = fields.Color("skyHorizon", skyHorizon);
}

void Camera::OnEnable() {
  if (auto* scene = RenderScene::Current()) scene->Add(this);
}
void Camera::OnDisable() {
  if (auto* scene = RenderScene::Current()) scene->Remove(this);
}

// ---------------------------------------------------------------- DirectionalLight

Vec3 DirectionalLight::direction() const { return transform().forward(); }

void DirectionalLight::Deserialize(const ContentFields& fields) {
  color = fields.Color("color", color);
  intensity = fields.Float("intensity", intensity);
  // Assigned only when the content has the field; otherwise the earlier value stays instead of the
  // zero fallback.
  if (fields.Has("ambient")) ambient = fields.Color("ambient", Vec4(0));
  if (fields.Has("groundAmbient")) groundAmbient = fields.Color("groundAmbient", Vec4(0));
  shadows = fields.Bool("shadows", shadows);
  shadowDistance = fields.Float("shadowDistance", shadowDistance);
  if (!(shadowDistance > 0 && shadowDistance <= 200)) fields.Fail("shadowDistance", "shadowDistance must lie in (0, 200]");
}

void DirectionalLight::OnEnable() {
  if (auto* scene = RenderScene::Current()) scene->Add(this);
}
void DirectionalLight::OnDisable() {
  if (auto* scene = RenderScene::Current()) scene->Remove(this);
}

// ---------------------------------------------------------------- MeshFilter

namespace {

// An empty name means no mesh was asked for, so it gives nullptr without reaching the library and
// its error line.
std::shared_ptr<const Mesh> LoadMesh(const std::string& name) {
  if (name.empty()) return nullptr;
  RenderScene* scene = RenderScene::Current();
  return scene ? scene->meshes().Load(name) : nullptr;
}

}  // namespace

void MeshFilter::SetMesh(std::string name) {
  meshName_ = std::move(name);
  mesh_ = LoadMesh(meshName_);
  if (auto* scene = RenderScene::Current()) scene->TouchStatic();
}

// The name follows the mesh, so meshName_ never describes a mesh that was replaced; a null mesh
// clears it.
void MeshFilter::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  meshName_ = mesh_ ? mesh_->name : std::string();
  if (auto* scene = RenderScene::Current()) scene->TouchStatic();
}

void MeshFilter::Deserialize(const ContentFields& fields) { meshName_ = fields.String("mesh", meshName_); }

void MeshFilter::Awake() {
  // A mesh handed over before Awake wins over the name from the content.
  if (!mesh_) mesh_ = LoadMesh(meshName_);
}

// ---------------------------------------------------------------- renderers

Material& RendererBase::material(std::size_t index) {
  // LoadMaterials always leaves at least one material, so an empty list points to a call made
  // before it ran.
  if (materials_.empty()) throw EngineError("renderer on '" + node().name() + "' has no material");
  // An index past the end uses the last material: a mesh with three submeshes and one material
  // draws all three with it.
  return materials_[std::min(index, materials_.size() - 1)];
}

const Material& RendererBase::material(std::size_t index) const {
  return const_cast<RendererBase*>(this)->material(index);
}

void RendererBase::SetMaterials(const std::vector<std::string>& paths) {
  materialPaths_ = paths;
  LoadMaterials();
  if (auto* scene = RenderScene::Current()) scene->TouchStatic();
}

void RendererBase::Deserialize(const ContentFields& fields) {
  if (fields.Has("materials")) materialPaths_ = fields.Strings("materials");
  // Read second, so "material" replaces the list when both fields are present.
  if (fields.Has("material")) materialPaths_ = {fields.String("material")};
  for (const auto& path : materialPaths_)
    if (!IsSafeResourcePath(path)) fields.Fail(fields.Has("material") ? "material" : "materials", "material path must stay inside the content");
  castShadows_ = fields.Bool("castShadows", castShadows_);
}

// Builds new instances from the paths, which discards property values set on the previous ones.
// Without a scene each path still gets a lit material, so indices keep matching the paths.
void RendererBase::LoadMaterials() {
  materials_.clear();
  RenderScene* scene = RenderScene::Current();
  for (const auto& path : materialPaths_)
    materials_.push_back(scene ? scene->materials().Instance(path) : Material("lit"));
  if (materials_.empty()) materials_.emplace_back("lit");
}

const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* found = filter();
  return found ? found->mesh().get() : nullptr;
}

const MeshFilter* MeshRenderer::filter() const {
  // Adding or removing a component moves the structure version, so the pointer is live.
  const std::uint64_t version = world().structureVersion();
  if (version != filterVersion_) {
    // A missing filter is remembered as null too, so the node is not searched again until the
    // structure version moves.
    filter_ = node().GetComponent<MeshFilter>().TryGet();
    filterVersion_ = version;
  }
  return filter_;
}

void MeshRenderer::SetStatic(bool value) {
  if (static_ == value) return;
  static_ = value;
  if (auto* scene = RenderScene::Current()) scene->TouchStatic();
}

void MeshRenderer::Deserialize(const ContentFields& fields) {
  RendererBase::Deserialize(fields);
  // Set without TouchStatic, because OnEnable calls it for a renderer that is static.
  static_ = fields.Bool("static", static_);
}

void MeshRenderer::Awake() { LoadMaterials(); }

void MeshRenderer::OnEnable() {
  if (auto* scene = RenderScene::Current()) {
    scene->Add(this);
    if (static_) scene->TouchStatic();
  }
}
void MeshRenderer::OnDisable() {
  if (auto* scene = RenderScene::Current()) {
    scene->Remove(this);
    if (static_) scene->TouchStatic();
  }
}

void SkinnedMeshRenderer::SetMesh(std::string name) {
  meshName_ = std::move(name);
  mesh_ = LoadMesh(meshName_);
  // Bones and boxes belong to the old mesh. Both are rebuilt on demand, by AppendBonePalette and
  // PoseBounds. The boxes must be cleared here because they are matched by mesh address, which a
  // later mesh could reuse.
  bound_ = false;
  skinBoxes_ = {};
}

void SkinnedMeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  meshName_ = mesh_ ? mesh_->name : std::string();
  bound_ = false;
  skinBoxes_ = {};
}

void SkinnedMeshRenderer::Deserialize(const ContentFields& fields) {
  RendererBase::Deserialize(fields);
  meshName_ = fields.String("mesh", meshName_);
  rootBone_ = fields.String("rootBone", rootBone_);
}

void SkinnedMeshRenderer::Awake() {
  LoadMaterials();
  if (!mesh_) mesh_ = LoadMesh(meshName_);
  if (mesh_ && mesh_->boneNames.size() > kMaxBones)
    log::Error("skinned mesh \"{}\" on '{}' has {} bones; only the first {} move", meshName_, node().name(),
               mesh_->boneNames.size(), kMaxBones);
}

namespace {

// `scope` itself or its first descendant (depth first) of that name.
Node* FindNamed(Node& scope, std::string_view name) {
  if (scope.name() == name) return &scope;
  Node* found = nullptr;
  // The walk visits every descendant, so the check on found is what keeps the first match.
  scope.ForEachDescendant([&](Node& n) {
    if (!found && n.name() == name) found = &n;
  });
  return found;
}

}  // namespace

// Marks itself bound even when bones are missing, so the search and its error lines do not repeat
// each frame; bones added later are not picked up until bound_ is cleared.
void SkinnedMeshRenderer::Rebind() {
  bones_.clear();
  bound_ = true;
  if (!mesh_) return;
  // The nearest node of that name: widen the search one ancestor at a time, so that
  // characters side by side under one parent each find their own skeleton.
  auto nearest = [&](std::string_view name) {
    Node* found = nullptr;
    for (Node* scope = &node(); scope && !found; scope = scope->parent()) found = FindNamed(*scope, name);
    return found;
  };
  // The whole tree is the fallback scope. When the first bone decides, its parent is used so that
  // bones beside it are found as well.
  Node* searchRoot = &node().root();
  if (!rootBone_.empty()) {
    if (Node* found = nearest(rootBone_)) searchRoot = found;
    else log::Error("skinned mesh on '{}': root bone '{}' not found", node().name(), rootBone_);
  } else if (!mesh_->boneNames.empty()) {
    // Without a root bone, the skeleton is the one holding the nearest first bone.
    if (Node* first = nearest(mesh_->boneNames.front())) searchRoot = first->parent() ? first->parent() : first;
  }
  std::size_t missing = 0;
  for (const auto& name : mesh_->boneNames) {
    Node* bone = FindNamed(*searchRoot, name);
    if (!bone) ++missing;
    // Missing bones are stored as empty entries, keeping bones_[i] in step with boneNames[i].
    bones_.emplace_back(bone);
  }
  if (missing) log::Error("skinned mesh on '{}': {} of {} bones not found", node().name(), missing, mesh_->boneNames.size());
}

// Appends one matrix per bone up to kMaxBones, in boneNames order, even for bones that are
// missing, so the vertices' bone indices stay valid.
void SkinnedMeshRenderer::AppendBonePalette(std::vector<Mat4>& palette) {
  if (!mesh_) return;
  if (!bound_) Rebind();
  const Mat4& fallback = transform().localToWorld();
  const std::size_t count = std::min(mesh_->boneNames.size(), kMaxBones);
  const auto& inverseBinds = mesh_->inverseBindMatrices;
  for (std::size_t i = 0; i < count; ++i) {
    const Node* bone = i < bones_.size() ? bones_[i].TryGet() : nullptr;
    // A mesh made in code may give fewer inverse bind matrices than bones: identity, as a
    // glTF skin without them has.
    const Mat4& inverseBind = i < inverseBinds.size() ? inverseBinds[i] : Mat4(1);
    // The inverse bind matrix takes a vertex into the bone's space and the bone's matrix takes it
    // to the world. A missing bone uses the node's own matrix, leaving its vertices in the bind
    // pose.
    palette.push_back(bone ? bone->transform().localToWorld() * inverseBind : fallback);
  }
}

namespace {

// How far a vertex's weights may stray from a sum of 1: 0.9995 is accepted and widens the box
// later, 0.99 makes the mesh unbounded.
constexpr float kMaxWeightSlack = 1e-3f;

// The flag is needed because a default box sits at the origin and would otherwise pull the origin
// into every result.
void Grow(Bounds& box, bool& used, const Vec3& point) {
  if (!used) {
    box.min = box.max = point;
    used = true;
  } else {
    box.min = glm::min(box.min, point);
    box.max = glm::max(box.max, point);
  }
}

}  // namespace

// Weights that are non-negative and sum to 1 make a skinned vertex an average of where its bones
// put it, so it lies within the hull of the bones' placed boxes. The bind-pose box per bone is
// computed once per mesh; each call only places those boxes with the palette. No value means no
// box can be promised, not that the mesh is empty.
std::optional<Bounds> SkinnedMeshRenderer::PoseBounds(const Mat4* palette, std::size_t count) const {
  if (!mesh_ || count == 0) return std::nullopt;
  SkinBoxes& skin = skinBoxes_;
  if (skin.mesh != mesh_.get()) {
    // The shader reads bone min(index, kMaxBones - 1) of the palette; a mesh whose skin does
    // not cover its vertices draws every vertex with bone 0 (see the renderer's upload).
    const Mesh& mesh = *mesh_;
    const std::size_t size = std::min(mesh.boneNames.size(), kMaxBones);
    // A mesh without bones starts unbounded, which skips the loop and keeps boxes[0] from being
    // touched.
    skin = SkinBoxes{&mesh, size > 0, 0, std::vector<Bounds>(size), std::vector<bool>(size, false)};
    const bool weighted = mesh.skin.size() == mesh.vertices.size();
    for (std::size_t v = 0; v < mesh.vertices.size() && skin.bounded; ++v) {
      const Vec3& position = mesh.vertices[v].position;
      if (!weighted) {
        // vector<bool> has no real bool to bind a reference to, so the flag is copied out and
        // written back.
        bool used = skin.moves[0];
        Grow(skin.boxes[0], used, position);
        skin.moves[0] = used;
        continue;
      }
      const BoneWeights& w = mesh.skin[v];
      float sum = 0;
      for (int c = 0; c < 4; ++c) {
        const float weight = w.weights[c];
        if (!(weight >= 0)) skin.bounded = false;  // negative or NaN
        // A zero weight moves nothing, so its bone index is ignored even when out of range.
        if (!(weight > 0)) continue;
        sum += weight;
        const std::size_t bone = std::min<std::size_t>(w.bones[c], kMaxBones - 1);
        if (bone >= size) {
          skin.bounded = false;  // the shader would read what another mesh left there
          break;
        }
        bool used = skin.moves[bone];
        Grow(skin.boxes[bone], used, position);
        skin.moves[bone] = used;
      }
      const float slack = std::abs(sum - 1);
      if (!(slack <= kMaxWeightSlack)) skin.bounded = false;
      // The worst vertex sets the slack for the whole mesh.
      skin.weightSlack = std::max(skin.weightSlack, slack);
    }
  }
  if (!skin.bounded || count < skin.boxes.size()) return std::nullopt;
  Bounds world;
  bool any = false;
  for (std::size_t b = 0; b < skin.boxes.size(); ++b) {
    // Bones that move no vertex would only enlarge the box.
    if (!skin.moves[b]) continue;
    // The box as the bone's matrix places it: its centre moved, its half extents through the
    // matrix's absolute values.
    const Mat4& m = palette[b];
    const Vec3 centre = Vec3(m * Vec4(skin.boxes[b].centre(), 1));
    const Vec3 half = (skin.boxes[b].max - skin.boxes[b].min) * 0.5f;
    const glm::mat3 absolute(glm::abs(Vec3(m[0])), glm::abs(Vec3(m[1])), glm::abs(Vec3(m[2])));
    // Half extents (1, 2, 3) turned 90 degrees about z give (2, 1, 3). Without the absolute values
    // x would come out as -2, and in general terms could cancel and shrink the box.
    const Vec3 reach = absolute * half;
    Grow(world, any, centre - reach);
    Grow(world, any, centre + reach);
  }
  if (!any) return std::nullopt;
  // Weights summing to s place a vertex at s times a point of the hull: at most the slack
  // times that point's distance from the origin away.
  if (skin.weightSlack > 0) {
    // Per axis the larger absolute coordinate, so no corner is farther from the origin. A box from
    // (-3, 0, 0) to (4, 3, 0) gives 5, and a slack of 0.001 widens each side by 0.005.
    const float far = glm::length(glm::max(glm::abs(world.min), glm::abs(world.max)));
    world.min -= Vec3(far * skin.weightSlack);
    world.max += Vec3(far * skin.weightSlack);
  }
  return world;
}

void SkinnedMeshRenderer::OnEnable() {
  if (auto* scene = RenderScene::Current()) scene->Add(this);
}
void SkinnedMeshRenderer::OnDisable() {
  if (auto* scene = RenderScene::Current()) scene->Remove(this);
}

void RegisterRenderComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<DirectionalLight>();
  registry.Register<MeshFilter>();
  registry.Register<MeshRenderer>();
  registry.Register<SkinnedMeshRenderer>();
  registry.Register<ParticleSystem>();
  registry.Register<ParticleShelter>();
  registry.Register<WeatherMood>();
}

}  // namespace burrow
