// A sound ready to play: decoded into memory for any number of channels at once or, when it
// is long (music), streamed from its file through the mixer's one music stream.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct Mix_Chunk;
struct _Mix_Music;

namespace burrow {

class AudioDevice;

class AudioClip {
 public:
  // Decodes `file` (WAV or OGG) for `device`, or opens it for streaming when it lasts
  // kStreamFromSeconds or more; the clip keeps the device open while it lives. A file that
  // cannot be decoded logs an error line and yields null. On a silent device the clip has
  // its name and plays nothing.
  static std::shared_ptr<const AudioClip> Load(std::shared_ptr<const AudioDevice> device,
                                               const std::filesystem::path& file, std::string name);

  // Decoded, half a minute of music would hold 5 MiB for as long as the clip lives.
  static constexpr double kStreamFromSeconds = 10.0;

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The last part of the resource path it was loaded from: "StartSceneBg".
  const std::string& Name() const { return name_; }
  // Its length as decoded for the device; 0 on a silent device.
  double Seconds() const { return seconds_; }
  // The decoded samples; null on a silent device and for a streamed clip.
  Mix_Chunk* Chunk() const { return chunk_; }
  // The open stream of a long clip; null otherwise.
  _Mix_Music* Stream() const { return stream_; }
  // The samples a one-shot layers: a streamed clip decodes its file the first time it is
  // asked (a long one-shot is rare, and the stream is only one). Null on a silent device or
  // when the file no longer decodes. Main thread only.
  Mix_Chunk* OneShotChunk() const;

 private:
  AudioClip(std::shared_ptr<const AudioDevice> device, std::string name, double seconds);

  std::shared_ptr<const AudioDevice> device_;
  std::string name_;
  std::filesystem::path file_;
  Mix_Chunk* chunk_ = nullptr;
  _Mix_Music* stream_ = nullptr;
  mutable Mix_Chunk* oneShotChunk_ = nullptr;  // a streamed clip's, decoded on demand
  mutable bool oneShotDecoded_ = false;         // tried already (it may have failed)
  double seconds_;
};

}  // namespace burrow
