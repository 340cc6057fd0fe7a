/*
 * Resolves a resource path to a shared clip, going from cache to path check to file search to
 * decode, and stops at the first step that settles it.
 */
#include "platform/audio/audio_service.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace burrow {

AudioService::AudioService(Resources& resources, const AudioDeviceOptions& options)
    : resources_(resources), device_(std::make_shared<AudioDevice>(options)) {}

std::shared_ptr<const AudioClip> AudioService::LoadClip(std::string_view path) {
  std::lock_guard lock(mutex_);
  if (const auto it = clips_.find(path); it != clips_.end()) return it->second;
  // Cached paths passed this check before they were stored, so a hit skips it.
  if (!IsSafeResourcePath(path)) {
    log::Error("audio: invalid clip path \"{}\"", path);
    return nullptr;
  }
  auto file = resources_.Locate(path, ".wav");
  if (!file) file = resources_.Locate(path, ".ogg");
  if (!file) {
    log::Error("audio: no clip \"{}\" (no .wav or .ogg file)", path);
    return nullptr;
  }
  // "Audios/StartSceneBg" has its last slash at 6, so the name starts at 7.
  const std::size_t slash = path.rfind('/');
  auto clip = AudioClip::Load(device_, *file, std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
  // Failures are not cached, so the next call for that path tries again.
  if (clip) clips_.emplace(std::string(path), clip);
  return clip;
}

std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path) {
  return Engine::Current().Service<AudioService>().LoadClip(path);
}

}  // namespace burrow
