/*
 * Passes content requests on to the engine's services: nodes and panels to its resources, clips to
 * the audio service, materials to the current render scene. The calls differ in how failure comes
 * back: an empty handle or null from the Get calls for nodes, panels and clips, an EngineError
 * from the Require calls.
 */
#include "shell/services/resources_factory.h"

#include "platform/audio/audio_service.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/material.h"
#include "platform/render/render_scene.h"

namespace burrow::shell {

ResourcesFactory& ResourcesFactory::GetInstance(Engine& engine) {
  // Held as an engine service, so later calls for the same engine find the one made first.
  if (ResourcesFactory* factory = engine.TryService<ResourcesFactory>()) return *factory;
  return engine.AddService(std::make_shared<ResourcesFactory>(engine));
}

Handle<Node> ResourcesFactory::GetNode(const std::string& path, const Vec3& pos, const Quat& rotation) const {
  return engine_.resources().Instantiate(path, pos, rotation);
}

Handle<Node> ResourcesFactory::GetNode(const std::string& path) const {
  return engine_.resources().Instantiate(path);
}

Handle<Node> ResourcesFactory::GetUIPanel(const std::string& path, Node& canvas) const {
  return engine_.resources().Instantiate(path, &canvas, false);
}

Handle<Node> ResourcesFactory::RequireNode(const std::string& path, const Vec3& pos, const Quat& rotation) const {
  return engine_.resources().InstantiateOrRaise(path, pos, rotation);
}

Handle<Node> ResourcesFactory::RequireUIPanel(const std::string& path, Node& canvas) const {
  return engine_.resources().InstantiateOrRaise(path, &canvas, false);
}

std::shared_ptr<const AudioClip> ResourcesFactory::GetAudioClip(const std::string& path) const {
  AudioService* audio = engine_.TryService<AudioService>();
  // Without an audio service the caller gets null, the same as for a missing clip.
  if (!audio) {
    log::Error("audio clip \"{}\": no audio service", path);
    return nullptr;
  }
  return audio->LoadClip(path);
}

Material ResourcesFactory::GetMaterial(const std::string& path) const {
  RenderScene* scene = RenderScene::Current();
  // The material is returned by value, so there is no null to report this with.
  if (!scene) throw EngineError("material \"" + path + "\": the render module is not installed");
  return scene->materials().Instance(path);
}

}  // namespace burrow::shell
