#include "audio_clip.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>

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

std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Walks a RIFF file's chunks and checks what each format chunk gives the mixer: it keeps the
// channel count in a byte, so 0 or 256 channels reach a division by zero inside the decoder,
// and a rate of a billion overflows the size of the resampler's buffer. Readers differ on the
// pad byte after an odd chunk, so the walk is made both ways. Empty when fine.
std::string CheckWaveChunks(std::ifstream& in, bool padded, bool& found) {
  std::streamoff at = 12;
  for (int chunks = 0; chunks < 4096; ++chunks) {
    std::array<unsigned char, 16> head{};
    in.clear();
    in.seekg(at);
    if (!in.read(reinterpret_cast<char*>(head.data()), 8)) return {};
    const std::uint32_t length = Le32(head.data() + 4);
    if (std::equal(head.begin(), head.begin() + 4, "fmt ")) {
      if (length < 8 || !in.read(reinterpret_cast<char*>(head.data() + 8), 8)) return "short format chunk";
      found = true;
      const unsigned channels = head[10] | head[11] << 8;
      const std::uint32_t rate = Le32(head.data() + 12);
      // The most the mixer converts; well above any recording's rate.
      if (channels < 1 || channels > 8) return std::to_string(channels) + " channels";
      if (rate == 0 || rate > 384000) return std::to_string(rate) + " Hz";
    }
    at += 8 + static_cast<std::streamoff>(length) + (padded ? (length & 1) : 0);
  }
  return {};
}

// Only WAV and Ogg reach the mixer: it would try many more formats, and its other readers
// trust their headers as the WAV one does. Empty when the file may be decoded.
std::string CheckClipHeader(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 12> magic{};
  if (!in.read(reinterpret_cast<char*>(magic.data()), magic.size())) return "not a WAV or OGG file";
  if (std::equal(magic.begin(), magic.begin() + 4, "OggS")) return {};
  if (!std::equal(magic.begin(), magic.begin() + 4, "RIFF") || !std::equal(magic.begin() + 8, magic.end(), "WAVE"))
    return "not a WAV or OGG file";
  bool found = false;
  for (const bool padded : {true, false})
    if (auto fault = CheckWaveChunks(in, padded, found); !fault.empty()) return fault;
  return found ? std::string() : "no format chunk";
}

// The mixer converts into a buffer sized for its widest step (float, both channels) and keeps
// it whole; a match holds ten such clips for its life, so the tail goes back to the heap.
Mix_Chunk* LoadChunk(const std::filesystem::path& file) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (chunk != nullptr && chunk->allocated && chunk->alen > 0) {
    if (auto* fitted = static_cast<Uint8*>(SDL_realloc(chunk->abuf, chunk->alen))) chunk->abuf = fitted;
  }
  return chunk;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::shared_ptr<const AudioDevice> device,
                                                 const std::filesystem::path& file, std::string name) {
  if (!device || !device->IsOpen())
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(device), std::move(name), 0));
  if (const auto fault = CheckClipHeader(file); !fault.empty()) {
    log::Error("audio: cannot decode clip {} ({})", file.string(), fault);
    return nullptr;
  }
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
  Mix_Chunk* chunk = LoadChunk(file);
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
    // The file may have changed since the stream opened it.
    if (const auto fault = CheckClipHeader(file_); !fault.empty()) {
      log::Error("audio: cannot decode clip {} ({})", file_.string(), fault);
      return nullptr;
    }
    oneShotChunk_ = LoadChunk(file_);
    if (oneShotChunk_ == nullptr) log::Error("audio: cannot decode clip {} ({})", file_.string(), Mix_GetError());
  }
  return oneShotChunk_;
}

}  // namespace burrow
