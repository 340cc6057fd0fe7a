/*
 * Sums mono tracks into a left and right lane, dry or through a reverb, then turns the lanes into
 * a finished clip. Adding only accumulates; the level and the end fade are settled in Finish,
 * which both exports run on their own copy, so one mix can be exported more than once.
 */
#include "mix.h"

#include <algorithm>

namespace burrow::audiogen {
namespace {

constexpr double kEndFadeSeconds = 0.03;

void Finish(Sound& sound, bool loop, double peak_db) {
  float peak = 0;
  for (float s : sound.samples) peak = std::max(peak, std::fabs(s));
  if (peak > 0) {
    // -6 dB is a target of about 0.5, so a peak of 0.25 is scaled by 2. Silence skips this, as it
    // would divide by zero.
    const float scale = static_cast<float>(std::pow(10.0, peak_db / 20.0)) / peak;
    for (float& s : sound.samples) s *= scale;
  }
  if (loop) return;
  const std::size_t frames = sound.Frames();
  // At 44100 Hz this is 1323 frames; a shorter sound fades over its whole length.
  const std::size_t fade = std::min<std::size_t>(frames, static_cast<std::size_t>(kEndFadeSeconds * sound.rate));
  for (std::size_t k = 0; k < fade; ++k) {
    const float gain = static_cast<float>(k) / static_cast<float>(fade);
    for (int c = 0; c < sound.channels; ++c)
      sound.samples[(frames - 1 - k) * static_cast<std::size_t>(sound.channels) + static_cast<std::size_t>(c)] *= gain;
  }
}

}  // namespace

void StereoMix::Add(const Track& dry, float gain, float pan) {
  const double angle = (pan + 1.0) * kPi / 4.0;
  // The root of two makes the centre unity: cos 45 degrees is 0.707, times 1.414 gives 1. Hard
  // left or right gets 1.414 times the gain.
  const auto gl = static_cast<float>(gain * std::cos(angle) * std::sqrt(2.0));
  const auto gr = static_cast<float>(gain * std::sin(angle) * std::sqrt(2.0));
  const std::size_t frames = std::min(dry.Frames(), left_.Frames());
  for (std::size_t i = 0; i < frames; ++i) {
    left_.Add(i, dry.At(i) * gl);
    right_.Add(i, dry.At(i) * gr);
  }
}

void StereoMix::AddReverb(const Track& send, Reverb& reverb, float gain) {
  const std::size_t frames = std::min(send.Frames(), left_.Frames());
  if (send.Loops()) {
    for (std::size_t i = 0; i < frames; ++i) reverb.Process(send.At(i));
  }
  for (std::size_t i = 0; i < frames; ++i) {
    const Reverb::Frame wet = reverb.Process(send.At(i));
    left_.Add(i, wet.left * gain);
    right_.Add(i, wet.right * gain);
  }
}

Sound StereoMix::Stereo(double peak_db) const {
  Sound sound{kRate, 2, {}};
  sound.samples.reserve(left_.Frames() * 2);
  for (std::size_t i = 0; i < left_.Frames(); ++i) {
    sound.samples.push_back(left_.At(i));
    sound.samples.push_back(right_.At(i));
  }
  Finish(sound, left_.Loops(), peak_db);
  return sound;
}

Sound StereoMix::Mono(double peak_db) const {
  Sound sound{kRate, 1, {}};
  sound.samples.reserve(left_.Frames());
  for (std::size_t i = 0; i < left_.Frames(); ++i) sound.samples.push_back(0.5f * (left_.At(i) + right_.At(i)));
  Finish(sound, left_.Loops(), peak_db);
  return sound;
}

}  // namespace burrow::audiogen
