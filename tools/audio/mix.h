// Lanes that voices are mixed into, and the stereo bus that turns them into a finished Sound.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "dsp.h"
#include "reverb.h"
#include "wav_file.h"

namespace burrow::audiogen {

// A mono lane. A looping lane folds whatever runs past its end back onto its start, so note
// tails carry across the seam and the loop plays on without a gap or a click.
class Track {
 public:
  Track(double seconds, bool loop)
      : samples_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f), loop_(loop) {}

  std::size_t Frames() const { return samples_.size(); }
  bool Loops() const { return loop_; }
  float At(std::size_t frame) const { return samples_[frame]; }

  void Add(std::size_t frame, float value) {
    if (frame >= samples_.size()) {
      if (!loop_) return;
      frame %= samples_.size();
    }
    samples_[frame] += value;
  }

  void Mix(const Track& other, float gain) {
    const std::size_t frames = std::min(other.Frames(), samples_.size());
    for (std::size_t i = 0; i < frames; ++i) samples_[i] += other.samples_[i] * gain;
  }

  // Mixes voice(t), t in seconds since `start`, for `length` seconds.
  template <class Voice>
  void Render(double start, double length, Voice&& voice) {
    const auto first = static_cast<std::size_t>(std::lround(start * kRate));
    const auto count = static_cast<std::size_t>(std::ceil(length * kRate));
    for (std::size_t k = 0; k < count; ++k) Add(first + k, voice(static_cast<double>(k) / kRate));
  }

 private:
  std::vector<float> samples_;
  bool loop_;
};

class StereoMix {
 public:
  StereoMix(double seconds, bool loop) : left_(seconds, loop), right_(seconds, loop) {}

  // pan: -1 left, 0 centre, +1 right (equal power).
  void Add(const Track& dry, float gain, float pan = 0.0f);
  // Runs `send` through the room into the mix. A looping send goes round twice and only the
  // second pass is kept, so the tail from the loop's end is already ringing at its start.
  void AddReverb(const Track& send, Reverb& reverb, float gain);

  // Peak-normalised to `peak_db` dBFS; a one-shot gets a short fade so it ends on silence.
  Sound Stereo(double peak_db) const;
  Sound Mono(double peak_db) const;

 private:
  Track left_, right_;
};

}  // namespace burrow::audiogen
