#include "audio_clip.h"

#include <SDL_mixer.h>

#include <system_error>

#include "platform/audio/audio_device.h"
#include "platform/engine/log.h"

namespace burrow {
namespace {

std::filesystem::path FindClipFile(const std::filesystem::path& root, std::string_view path) {
  for (const char* extension : {".wav", ".ogg"}) {
    std::filesystem::path file = root / std::filesystem::path(std::string(path) + extension);
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) return file;
  }
  return {};
}

double ChunkSeconds(const Mix_Chunk& chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return 0;
  const int bytes_per_frame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  return static_cast<double>(chunk.alen) / bytes_per_frame / frequency;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(const AudioDevice& device, const std::filesystem::path& root,
                                                 std::string_view path) {
  const std::filesystem::path file = FindClipFile(root, path);
  if (file.empty()) {
    log::Error("audio: no clip \"{}\" (looked for {}.wav and .ogg under {})", path, path, root.string());
    return nullptr;
  }
  std::string name = std::filesystem::path(path).filename().string();
  if (!device.IsOpen()) return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), nullptr, 0));

  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (chunk == nullptr) {
    log::Error("audio: cannot decode clip {} ({})", file.string(), Mix_GetError());
    return nullptr;
  }
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), chunk, ChunkSeconds(*chunk)));
}

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, double seconds)
    : name_(std::move(name)), chunk_(chunk), seconds_(seconds) {}

AudioClip::~AudioClip() {
  // SDL_mixer stops any channel still playing the chunk before it frees it.
  if (chunk_ != nullptr) Mix_FreeChunk(chunk_);
}

}  // namespace burrow
