#include "platform/render/render_components.h"

#include "platform/engine/content.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"
#include "platform/render/particles.h"
#include "platform/render/render_scene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace burrow {

// ---------------------------------------------------------------- Camera

Camera* Camera::Main() {
  RenderScene* scene = RenderScene::Current();
  return scene ? scene->mainCamera() : nullptr;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  const Mat4 pose = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, float screenWidth, float screenHeight) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1);
  const Vec4 clip = ProjectionMatrix(screenHeight > 0 ? screenWidth / screenHeight : 1.0f) * view;
  const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
  return {(clip.x / w * 0.5f + 0.5f) * screenWidth, (clip.y / w * 0.5f + 0.5f) * screenHeight, view.z};
}

void Camera::Deserialize(const ContentFields& fields) {
  fieldOfView = fields.Float("fieldOfView", fieldOfView);
  nearClip = fields.Float("near", nearClip);
  farClip = fields.Float("far", farClip);
  if (!(fieldOfView > 0 && fieldOfView < 180)) fields.Fail("fieldOfView", "field of view must lie in (0, 180) degrees");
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
  if (fields.Has("ambient")) ambient = fields.Color("ambient", Vec4(0));
}

void DirectionalLight::OnEnable() {
  if (auto* scene = RenderScene::Current()) scene->Add(this);
}
void DirectionalLight::OnDisable() {
  if (auto* scene = RenderScene::Current()) scene->Remove(this);
}

// ---------------------------------------------------------------- MeshFilter

namespace {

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

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  meshName_ = mesh_ ? mesh_->name : std::string();
  if (auto* scene = RenderScene::Current()) scene->TouchStatic();
}

void MeshFilter::Deserialize(const ContentFields& fields) { meshName_ = fields.String("mesh", meshName_); }

void MeshFilter::Awake() {
  if (!mesh_) mesh_ = LoadMesh(meshName_);
}

// ---------------------------------------------------------------- renderers

Material& RendererBase::material(std::size_t index) {
  if (materials_.empty()) throw EngineError("renderer on '" + node().name() + "' has no material");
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
  if (fields.Has("material")) materialPaths_ = {fields.String("material")};
  for (const auto& path : materialPaths_)
    if (!IsSafeResourcePath(path)) fields.Fail(fields.Has("material") ? "material" : "materials", "material path must stay inside the content");
}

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
  bound_ = false;
}

void SkinnedMeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  meshName_ = mesh_ ? mesh_->name : std::string();
  bound_ = false;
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
  scope.ForEachDescendant([&](Node& n) {
    if (!found && n.name() == name) found = &n;
  });
  return found;
}

}  // namespace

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
    bones_.emplace_back(bone);
  }
  if (missing) log::Error("skinned mesh on '{}': {} of {} bones not found", node().name(), missing, mesh_->boneNames.size());
}

void SkinnedMeshRenderer::ComputeBonePalette(std::vector<Mat4>& palette) {
  palette.clear();
  if (!mesh_) return;
  if (!bound_) Rebind();
  const Mat4& fallback = transform().localToWorld();
  const std::size_t count = std::min(mesh_->boneNames.size(), kMaxBones);
  palette.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Node* bone = i < bones_.size() ? bones_[i].TryGet() : nullptr;
    palette.push_back(bone ? bone->transform().localToWorld() * mesh_->inverseBindMatrices[i] : fallback);
  }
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
}

}  // namespace burrow
