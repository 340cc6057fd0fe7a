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
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(device), std::move(name), nullptr, 0));
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (chunk == nullptr) {
    log::Error("audio: cannot decode clip {} ({})", file.string(), Mix_GetError());
    return nullptr;
  }
  const double seconds = ChunkSeconds(*chunk);
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(device), std::move(name), chunk, seconds));
}

AudioClip::AudioClip(std::shared_ptr<const AudioDevice> device, std::string name, Mix_Chunk* chunk, double seconds)
    : device_(std::move(device)), name_(std::move(name)), chunk_(chunk), seconds_(seconds) {}

AudioClip::~AudioClip() {
  // SDL_mixer stops any channel still playing the chunk before it frees it.
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

}  // namespace burrow
