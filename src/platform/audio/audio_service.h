// The engine's audio service: the device every AudioSource plays through, and clips by
// resource path ("Audios/StartSceneBg" is <content>/Audios/StartSceneBg.wav, or .ogg).
#pragma once

#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"

namespace burrow {

class Resources;

class AudioService {
 public:
  AudioService(Resources& resources, const AudioDeviceOptions& options);

  // Shared: sources and clips keep the device open while they live, whatever the order in
  // which the engine lets go of them.
  const std::shared_ptr<AudioDevice>& device() const { return device_; }

  // Loaded on first use (long clips open for streaming) and kept for the engine's life.
  // Null, with an error line, when the path names no WAV or OGG file or the file does not
  // decode. Thread-safe: a scene's loading thread decodes its clips ahead.
  std::shared_ptr<const AudioClip> LoadClip(std::string_view path);

 private:
  Resources& resources_;
  std::shared_ptr<AudioDevice> device_;
  std::mutex mutex_;  // over clips_, held through a load so that a clip decodes once
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

// The running engine's clip at `path` (see AudioService::LoadClip); raises EngineError when
// the engine has no audio service.
std::shared_ptr<const AudioClip> LoadAudioClip(std::string_view path);

}  // namespace burrow
