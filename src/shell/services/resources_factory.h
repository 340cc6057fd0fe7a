// Content by path from the built-in resources ("StartScenePanel/StartPanel"): nothing is
// cached or released by the game. The two factories share an empty base.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <memory>
#include <string>

namespace burrow {
class Engine;
class Node;
class AudioClip;
class Material;
}  // namespace burrow

namespace burrow::shell {

class IAssetsFactory {
 public:
  virtual ~IAssetsFactory() = default;
};

class ResourcesFactory : public IAssetsFactory {
 public:
  // One per engine, instantiating into that engine.
  static ResourcesFactory& GetInstance(Engine& engine);
  explicit ResourcesFactory(Engine& engine) : engine_(engine) {}

  // Each yields an empty handle (the engine logs why) when the template is missing or bad.
  // At a world position and rotation.
  Handle<Node> GetNode(const std::string& path, const Vec3& pos, const Quat& rotation) const;
  // With the template's own placement.
  Handle<Node> GetNode(const std::string& path) const;
  // Under `canvas` as its last child, keeping the template's local placement.
  Handle<Node> GetUIPanel(const std::string& path, Node& canvas) const;
  // As GetNode and GetUIPanel for a tree the caller cannot go on without: a missing or bad
  // template raises EngineError naming the file, with no error line of its own.
  Handle<Node> RequireNode(const std::string& path, const Vec3& pos, const Quat& rotation) const;
  Handle<Node> RequireUIPanel(const std::string& path, Node& canvas) const;
  // Null (with an error line) when the clip is missing.
  std::shared_ptr<const AudioClip> GetAudioClip(const std::string& path) const;
  // A fresh instance of the material; the default one (with an error line) when it is missing.
  // Raises EngineError without the render module.
  Material GetMaterial(const std::string& path) const;

 private:
  Engine& engine_;
};

}  // namespace burrow::shell
