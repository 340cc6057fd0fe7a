// A sound decoded into memory, ready to play on any number of channels at once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;

namespace burrow {

class AudioDevice;

class AudioClip {
 public:
  // Loads the clip at a resource path without extension, relative to `root`:
  // "Audios/StartSceneBg" reads <root>/Audios/StartSceneBg.wav, or .ogg when there is no
  // .wav. A missing or unreadable file logs an error line and yields null. On a silent
  // device an existing file yields a clip that has its name and plays nothing.
  static std::shared_ptr<const AudioClip> Load(const AudioDevice& device, const std::filesystem::path& root,
                                               std::string_view path);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The last part of the path it was loaded from: "StartSceneBg".
  const std::string& Name() const { return name_; }
  // Its length as decoded for the device; 0 on a silent device.
  double Seconds() const { return seconds_; }
  // The decoded samples; null on a silent device.
  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  AudioClip(std::string name, Mix_Chunk* chunk, double seconds);

  std::string name_;
  Mix_Chunk* chunk_;
  double seconds_;
};

}  // namespace burrow
