// A sound decoded into memory, ready to play on any number of channels at once.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace burrow {

class AudioDevice;

class AudioClip {
 public:
  // Decodes `file` (WAV or OGG) for `device`; the clip keeps the device open while it lives.
  // A file that cannot be decoded logs an error line and yields null. On a silent device
  // the clip has its name and plays nothing.
  static std::shared_ptr<const AudioClip> Load(std::shared_ptr<const AudioDevice> device,
                                               const std::filesystem::path& file, std::string name);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The last part of the resource path it was loaded from: "StartSceneBg".
  const std::string& Name() const { return name_; }
  // Its length as decoded for the device; 0 on a silent device.
  double Seconds() const { return seconds_; }
  // The decoded samples; null on a silent device.
  Mix_Chunk* Chunk() const { return chunk_; }

 private:
  AudioClip(std::shared_ptr<const AudioDevice> device, std::string name, Mix_Chunk* chunk, double seconds);

  std::shared_ptr<const AudioDevice> device_;
  std::string name_;
  Mix_Chunk* chunk_;
  double seconds_;
};

}  // namespace burrow
