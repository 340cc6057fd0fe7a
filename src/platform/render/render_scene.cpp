/*
 * Implements the parts of RenderScene that need more than a list lookup: reading a scene's render
 * settings, choosing the main camera, boxing the first shelter and passing warm-up items between
 * threads. The warm-up queue is guarded by its mutex; the component lists are read without a lock.
 */
#include "platform/render/render_scene.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/render/particles.h"
#include "platform/render/render_components.h"

#include <nlohmann/json.hpp>

#include <atomic>

namespace burrow {

// Fields left out keep the struct's defaults, and the mere presence of "fog" turns fog on.
RenderSettings ParseRenderSettings(const nlohmann::json& sceneSettings, const std::string& file) {
  RenderSettings settings;
  if (!sceneSettings.is_object() || !sceneSettings.contains("render")) return settings;
  const ContentFields settingsFields(sceneSettings, file, "/settings");
  const ContentFields render = settingsFields.Object("render");
  settings.ambient = render.Color("ambient", settings.ambient);
  if (render.Has("fog")) {
    const ContentFields fog = render.Object("fog");
    settings.fog = true;
    settings.fogColor = fog.Color("color", settings.fogColor);
    settings.fogStart = fog.Float("start", settings.fogStart);
    settings.fogEnd = fog.Float("end", settings.fogEnd);
    // Compares the values after defaults are filled in: a "start" of 70 with no "end" fails,
    // because the end is then 60.
    if (settings.fogEnd <= settings.fogStart) fog.Fail("end", "fog must end farther than it starts");
  }
  return settings;
}

// The counter is atomic and starts at 1, so no scene has id 0.
RenderScene::RenderScene(const Resources* resources) : meshes_(resources), materials_(resources) {
  static std::atomic<std::uint64_t> next{1};
  id_ = next++;
}

// Starts from an inverted box, which any first corner replaces.
Bounds RenderScene::ShelterBounds() const {
  Bounds box{Vec3(1e9f), Vec3(-1e9f)};
  if (shelters_.empty()) return box;
  const ParticleShelter& shelter = *shelters_.front();
  const Mat4& toWorld = shelter.transform().localToWorld();
  const Vec3 half = shelter.size * 0.5f;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the corner number picks a side of one axis: corner 5 (binary 101) is +x, -y, +z.
    const Vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z};
    const Vec3 world = Vec3(toWorld * Vec4(local, 1));
    box.min = glm::min(box.min, world);
    box.max = glm::max(box.max, world);
  }
  return box;
}

RenderScene* RenderScene::Current() {
  return Engine::HasCurrent() ? Engine::Current().TryService<RenderScene>() : nullptr;
}

// Two passes, so a tagged camera wins over a flagged one that was added earlier.
Camera* RenderScene::mainCamera() const {
  for (Camera* camera : cameras_)
    if (camera->node().CompareTag("MainCamera")) return camera;
  for (Camera* camera : cameras_)
    if (camera->main) return camera;
  return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderScene::QueueWarmUp(WarmUp item) {
  std::lock_guard lock(warmUpMutex_);
  warmUps_.push_back(std::move(item));
}

// The empty check and the pop share one lock, so no other thread can take the item in between.
std::optional<RenderScene::WarmUp> RenderScene::TakeWarmUp() {
  std::lock_guard lock(warmUpMutex_);
  if (warmUps_.empty()) return std::nullopt;
  WarmUp item = std::move(warmUps_.front());
  warmUps_.pop_front();
  return item;
}

std::size_t RenderScene::warmUpsQueued() {
  std::lock_guard lock(warmUpMutex_);
  return warmUps_.size();
}

}  // namespace burrow
