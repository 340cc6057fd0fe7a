// A float sound and its 16-bit PCM WAV encoding: the only file format the clips need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace burrow::audiogen {

// Interleaved samples in [-1, 1]; channels is 1 or 2.
struct Sound {
  int rate = 44100;
  int channels = 1;
  std::vector<float> samples;

  std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
  double Seconds() const { return static_cast<double>(Frames()) / rate; }
};

// RIFF/WAVE, PCM 16-bit little-endian, samples rounded to nearest and clamped.
std::vector<std::uint8_t> EncodeWav(const Sound& sound);

}  // namespace burrow::audiogen
