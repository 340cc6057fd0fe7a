#include "audio_clip.h"

#include <SDL_mixer.h>

#include "platform/audio/audio_device.h"
#include "platform/engine/log.h"

namespace burrow {
namespace {

double ChunkSeconds(const Mix_Chunk& chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return 0;
  const int bytes_per_frame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  return static_cast<double>(chunk.alen) / bytes_per_frame / frequency;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::shared_ptr<const AudioDevice> device,
                                                 const std::filesystem::path& file, std::string name) {
  if (!device || !device->IsOpen())
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(device), std::move(name), 0));
  std::shared_ptr<AudioClip> clip;
  // Opening as a stream reads the header only; short clips are decoded after all.
  if (Mix_Music* stream = Mix_LoadMUS(file.c_str())) {
    const double seconds = Mix_MusicDuration(stream);
    if (seconds >= kStreamFromSeconds) {
      clip.reset(new AudioClip(std::move(device), std::move(name), seconds));
      clip->stream_ = stream;
      clip->file_ = file;
      return clip;
    }
    Mix_FreeMusic(stream);
  }
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (chunk == nullptr) {
    log::Error("audio: cannot decode clip {} ({})", file.string(), Mix_GetError());
    return nullptr;
  }
  clip.reset(new AudioClip(std::move(device), std::move(name), ChunkSeconds(*chunk)));
  clip->chunk_ = chunk;
  return clip;
}

AudioClip::AudioClip(std::shared_ptr<const AudioDevice> device, std::string name, double seconds)
    : device_(std::move(device)), name_(std::move(name)), seconds_(seconds) {}

AudioClip::~AudioClip() {
  // SDL_mixer stops any channel (or the stream) still playing it before it frees it.
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
  if (oneShotChunk_ != nullptr) Mix_FreeChunk(oneShotChunk_);
  if (stream_ != nullptr) Mix_FreeMusic(stream_);
}

Mix_Chunk* AudioClip::OneShotChunk() const {
  if (chunk_ != nullptr || stream_ == nullptr) return chunk_;
  if (!oneShotDecoded_) {
    oneShotDecoded_ = true;
    oneShotChunk_ = Mix_LoadWAV(file_.c_str());
    if (oneShotChunk_ == nullptr) log::Error("audio: cannot decode clip {} ({})", file_.string(), Mix_GetError());
  }
  return oneShotChunk_;
}

}  // namespace burrow
