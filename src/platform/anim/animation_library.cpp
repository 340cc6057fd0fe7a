/*
 * Loads animator controllers and clips by resource path and caches the results, so later requests
 * for the same path share one immutable asset. Controller gives ParseController a callback that
 * resolves clip entries through LoadClipEntry, which goes on to Clip or GltfClip. These take the
 * same mutex again while Controller still holds it, which is why it has to be recursive. A load
 * that throws adds nothing to its own cache, so the next request for that path tries again.
 */
#include "platform/anim/animation_library.h"

#include "platform/anim/clip_gltf.h"
#include "platform/anim/clip_json.h"
#include "platform/engine/resources.h"

#include <fmt/format.h>

namespace burrow {

std::shared_ptr<const AnimatorControllerAsset> AnimationLibrary::Controller(std::string_view path) {
  std::lock_guard lock(mutex_);
  if (const auto it = controllers_.find(path); it != controllers_.end()) return it->second;
  const auto text = resources_.ReadText(path, ".json");
  if (!text) throw EngineError(fmt::format("animator controller not found: \"{}\"", path));
  auto asset = std::make_shared<AnimatorControllerAsset>(ParseController(
      std::string(path) + ".json", *text, [this](const ContentFields& entry) { return LoadClipEntry(entry); }));
  // A controller without a name takes the last part of its path: "Animations/RabbitController"
  // gives "RabbitController". This has to happen before the asset enters the cache, which holds it
  // as const.
  if (asset->name.empty()) {
    const auto slash = path.rfind('/');
    asset->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  }
  return controllers_.emplace(std::string(path), std::move(asset)).first->second;
}

std::shared_ptr<const ClipData> AnimationLibrary::Clip(std::string_view path) {
  std::lock_guard lock(mutex_);
  if (const auto it = clips_.find(path); it != clips_.end()) return it->second;
  const auto text = resources_.ReadText(path, ".json");
  if (!text) throw EngineError(fmt::format("animation clip not found: \"{}\"", path));
  const std::string file = std::string(path) + ".json";
  const nlohmann::json document = ParseAnimJson(file, *text);
  const auto slash = path.rfind('/');
  const std::string_view stem = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto clip = std::make_shared<const ClipData>(ParseClip(ContentFields(document, file, ""), stem));
  return clips_.emplace(std::string(path), std::move(clip)).first->second;
}

// Takes no lock itself, so the caller must hold mutex_, as GltfClip does. The returned reference
// stays valid because map entries do not move and none is ever erased.
const std::vector<std::shared_ptr<const ClipData>>& AnimationLibrary::GltfFile(std::string_view path) {
  if (const auto it = gltfFiles_.find(path); it != gltfFiles_.end()) return it->second;
  auto file = resources_.Locate(path, ".gltf");
  if (!file) file = resources_.Locate(path, ".glb");
  if (!file) throw EngineError(fmt::format("glTF file not found: \"{}\" (.gltf or .glb)", path));
  std::vector<std::shared_ptr<const ClipData>> clips;
  // All animations of the file are converted on the first request, so asking for a second one by
  // name does not read the file again.
  for (ClipData& clip : LoadGltfClips(*file, resources_.root())) clips.push_back(std::make_shared<const ClipData>(std::move(clip)));
  return gltfFiles_.emplace(std::string(path), std::move(clips)).first->second;
}

std::shared_ptr<const ClipData> AnimationLibrary::GltfClip(std::string_view path, std::string_view animation) {
  std::lock_guard lock(mutex_);
  for (const auto& clip : GltfFile(path))
    if (clip->name == animation) return clip;
  throw EngineError(fmt::format("glTF file \"{}\" has no animation \"{}\"", path, animation));
}

std::shared_ptr<const ClipData> AnimationLibrary::LoadClipEntry(const ContentFields& entry) {
  // Missing files are errors of the controller: report them at the entry that names them.
  const char* key = entry.Has("path") ? "path" : "gltf";
  try {
    // "path" wins when an entry has both keys.
    if (entry.Has("path")) return Clip(entry.String("path"));
    const std::string animation = entry.String("animation", entry.String("name"));
    if (animation.empty()) entry.Fail("animation", "name the glTF animation with \"animation\" (or \"name\")");
    return GltfClip(entry.String("gltf"), animation);
  } catch (const ContentError&) {
    // Must be caught before EngineError, so that an error which already names its own place passes
    // through unchanged.
    throw;
  } catch (const EngineError& e) {
    entry.Fail(key, e.what());
  }
}

}  // namespace burrow
