// The animation assets of a running game: controllers and clips loaded through the
// resources by path and kept for the engine's life (the game never releases content).
// Assets are immutable once loaded, so every animator that uses one shares it.
#pragma once

#include "platform/anim/animation_clip.h"
#include "platform/anim/controller_asset.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

class Resources;

class AnimationLibrary {
 public:
  explicit AnimationLibrary(Resources& resources) : resources_(resources) {}

  // "Animations/RabbitController" is <root>/Animations/RabbitController.json. A missing
  // file raises EngineError, a bad one ContentError naming the file and the JSON pointer.
  std::shared_ptr<const AnimatorControllerAsset> Controller(std::string_view path);
  // A standalone clip file (JSON).
  std::shared_ptr<const ClipData> Clip(std::string_view path);
  // One animation of <root>/<path>.gltf (or .glb), by animation name.
  std::shared_ptr<const ClipData> GltfClip(std::string_view path, std::string_view animation);

 private:
  std::shared_ptr<const ClipData> LoadClipEntry(const ContentFields& entry);
  const std::vector<std::shared_ptr<const ClipData>>& GltfFile(std::string_view path);

  Resources& resources_;
  std::recursive_mutex mutex_;  // a controller loads its clips while holding it
  std::map<std::string, std::shared_ptr<const AnimatorControllerAsset>, std::less<>> controllers_;
  std::map<std::string, std::shared_ptr<const ClipData>, std::less<>> clips_;
  std::map<std::string, std::vector<std::shared_ptr<const ClipData>>, std::less<>> gltfFiles_;
};

}  // namespace burrow
