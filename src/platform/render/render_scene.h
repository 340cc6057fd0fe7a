// What the renderer draws: the live cameras, lights, mesh renderers, particle systems and the
// shelters rain and snow stop at (each registers itself while active and enabled), the
// scene's render settings, and the mesh and material libraries. It exists in every mode,
// headless too, so content loads and fails the same way with or without a GPU; only the GL
// renderer is absent headless.
#pragma once

#include "platform/engine/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/view_fade.h"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace burrow {

class Camera;
class DirectionalLight;
class MeshRenderer;
class SkinnedMeshRenderer;
class ParticleSystem;
class ParticleShelter;
class Resources;
class WeatherMood;

// A scene's "render" settings:
//   "render": {"ambient": "#404850", "fog": {"color": "#A0B0C0", "start": 10, "end": 60}}
// Without "fog" there is none. A DirectionalLight's own "ambient" overrides the scene's.
struct RenderSettings {
  Vec4 ambient{0.25f, 0.25f, 0.28f, 1};
  bool fog = false;
  Vec4 fogColor{0.6f, 0.65f, 0.7f, 1};
  float fogStart = 10;
  float fogEnd = 60;
};
// Raises ContentError naming `file` for a bad field; absent settings give the defaults.
RenderSettings ParseRenderSettings(const nlohmann::json& sceneSettings, const std::string& file);

class RenderScene {
 public:
  explicit RenderScene(const Resources* resources);

  // Unique for the process: a renderer that has drawn another scene tells them apart by it.
  std::uint64_t id() const { return id_; }

  // The running engine's render scene, or nullptr when the render module is not installed.
  static RenderScene* Current();

  MeshLibrary& meshes() { return meshes_; }
  // Scenes loaded so far: a renderer lets go of what only an ended scene used once it has
  // planned the first frame of the next (its last plan held the old meshes until then).
  std::uint64_t loads() const { return loads_; }
  void CountLoad() { ++loads_; }
  MaterialLibrary& materials() { return materials_; }
  RenderSettings& settings() { return settings_; }
  const RenderSettings& settings() const { return settings_; }

  // The camera tagged "MainCamera", else the first one flagged main, else the first camera.
  Camera* mainCamera() const;
  DirectionalLight* mainLight() const { return lights_.empty() ? nullptr : lights_.front(); }
  // Level surfaces fading in the main camera's way, as the game sets it each frame.
  ViewFade& viewFade() { return viewFade_; }
  const ViewFade& viewFade() const { return viewFade_; }
  // The weather's look shown last, or nullptr (the scene's own).
  const WeatherMood* mood() const { return moods_.empty() ? nullptr : moods_.back(); }

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<SkinnedMeshRenderer*>& skinnedRenderers() const { return skinned_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  const std::vector<ParticleShelter*>& shelters() const { return shelters_; }
  // The world box of the first shelter (rain and snow stop there; the renderer calls it
  // indoors), or an empty box (min above max) when there is none.
  Bounds ShelterBounds() const;

  // GPU work a scene loading in the background will need, queued by its loading thread and
  // done by the renderer a little each frame of the loading hold, so that the scene's first
  // frame finds it done: a mesh to upload and, with a material, the shader variant that
  // draws it; or the sky or the particles' program. Each is drawn once, off screen in effect
  // (before the frame's clear), as drivers finish compiling a program at its first draw.
  struct WarmUp {
    enum class Kind { Mesh, Sky, Particles };
    Kind kind = Kind::Mesh;
    std::shared_ptr<const Mesh> mesh;
    std::optional<Material> material;
    bool skinned = false;
  };
  void QueueWarmUp(WarmUp item);   // thread-safe
  std::optional<WarmUp> TakeWarmUp();  // thread-safe; the oldest first
  std::size_t warmUpsQueued();  // thread-safe

  // Bumped when a static renderer joins or leaves, so static batches are rebuilt.
  std::uint64_t staticVersion() const { return staticVersion_; }
  void TouchStatic() { ++staticVersion_; }

  void Add(Camera* c) { cameras_.push_back(c); }
  void Remove(Camera* c) { Erase(cameras_, c); }
  void Add(DirectionalLight* l) { lights_.push_back(l); }
  void Remove(DirectionalLight* l) { Erase(lights_, l); }
  void Add(MeshRenderer* r) { meshRenderers_.push_back(r); }
  void Remove(MeshRenderer* r) { Erase(meshRenderers_, r); }
  void Add(SkinnedMeshRenderer* r) { skinned_.push_back(r); }
  void Remove(SkinnedMeshRenderer* r) { Erase(skinned_, r); }
  void Add(ParticleSystem* p) { particles_.push_back(p); }
  void Remove(ParticleSystem* p) { Erase(particles_, p); }
  void Add(ParticleShelter* s) { shelters_.push_back(s); }
  void Remove(ParticleShelter* s) { Erase(shelters_, s); }
  void Add(WeatherMood* m) { moods_.push_back(m); }
  void Remove(WeatherMood* m) { Erase(moods_, m); }

 private:
  template <class T>
  static void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }

  std::uint64_t loads_ = 0;
  MeshLibrary meshes_;
  MaterialLibrary materials_;
  RenderSettings settings_;
  ViewFade viewFade_;
  std::vector<Camera*> cameras_;
  std::vector<DirectionalLight*> lights_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<SkinnedMeshRenderer*> skinned_;
  std::vector<ParticleSystem*> particles_;
  std::vector<ParticleShelter*> shelters_;
  std::vector<WeatherMood*> moods_;
  std::uint64_t staticVersion_ = 0;
  std::uint64_t id_;
  std::mutex warmUpMutex_;
  std::deque<WarmUp> warmUps_;
};

}  // namespace burrow
