/*
 * Encodes a float Sound as WAV bytes: a 44-byte header, then the samples as 16-bit PCM. ByteWriter
 * appends to the caller's vector by shifting out the low byte first, so the result does not depend
 * on the host's byte order.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace burrow::audiogen {
namespace {

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Tag(std::string_view tag) { out_.insert(out_.end(), tag.begin(), tag.end()); }
  void U16(std::uint32_t v) { for (int i = 0; i < 2; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i))); }
  void U32(std::uint32_t v) { for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i))); }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace

std::vector<std::uint8_t> EncodeWav(const Sound& sound) {
  const auto channels = static_cast<std::uint32_t>(sound.channels);
  const auto rate = static_cast<std::uint32_t>(sound.rate);
  const auto data_bytes = static_cast<std::uint32_t>(sound.Frames() * channels * 2);

  std::vector<std::uint8_t> out;
  out.reserve(44 + data_bytes);
  ByteWriter w(out);
  w.Tag("RIFF");
  // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the data.
  w.U32(36 + data_bytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);
  w.U16(1);  // PCM
  w.U16(channels);
  w.U32(rate);
  // Bytes per second; 44100 Hz stereo gives 176400.
  w.U32(rate * channels * 2);
  w.U16(channels * 2);
  w.U16(16);
  w.Tag("data");
  w.U32(data_bytes);
  for (std::size_t i = 0; i < sound.Frames() * channels; ++i) {
    const float clamped = std::clamp(sound.samples[i], -1.0f, 1.0f);
    // 1.0 becomes 32767 and -1.0 becomes -32767, so neither end overflows.
    const auto pcm = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
    w.U16(static_cast<std::uint16_t>(pcm));
  }
  return out;
}

}  // namespace burrow::audiogen
