// "Breathe": a tense hiding loop, a heart at 75 bpm under slow, held-back breathing.
// 4.8 s holds six beats and two breaths exactly, so it loops without a seam.
#include <cmath>

#include "clips.h"
#include "instruments.h"

namespace burrow::audiogen {
namespace {

constexpr double kHeartPeriod = 0.8;
constexpr int kBeats = 6;
constexpr double kLength = kHeartPeriod * kBeats;
constexpr double kBreathPeriod = kLength / 2;

// One heart sound: a low thump whose pitch falls, muffled as if heard through the chest.
void Thump(Track& track, double start, double hz, float gain) {
  double phase = 0;
  Biquad muffle;
  muffle.SetLowPass(320, 0.9);
  track.Render(start, 0.35, [&](double t) {
    phase += hz * (1 + 0.6 * std::exp(-t / 0.02)) / kRate;
    const double level = std::min(1.0, t / 0.008) * std::exp(-t / 0.07);
    // Driving the sine into saturation adds the overtones that let a phone speaker, which
    // cannot reproduce the fundamental, still carry the beat.
    const auto body = static_cast<float>(std::tanh(2.5 * SinCycles(phase)));
    return static_cast<float>(gain * level) * muffle.Process(body);
  });
}

// Air through the mouth: band-passed noise that brightens as the breath peaks.
void Breath(Track& track, double start, double length, double centre_hz, float gain, Noise& noise) {
  Biquad band, soften;
  soften.SetLowPass(2500, 0.7);
  track.Render(start, length, [&](double t) {
    const double shape = std::sin(kPi * t / length);
    band.SetBandPass(centre_hz * (0.7 + 0.5 * shape), 0.9);
    return static_cast<float>(gain * shape * shape) * soften.Process(band.Process(noise.Next()));
  });
}

}  // namespace

Sound Breathe() {
  Track heart(kLength, true), air(kLength, true);
  for (int beat = 0; beat < kBeats; ++beat) {
    const double at = beat * kHeartPeriod;
    Thump(heart, at, 58, 1.0f);           // "lub"
    Thump(heart, at + 0.27, 70, 0.65f);   // "dub"
  }
  Noise noise(0x5eed0002u);
  for (int breath = 0; breath < 2; ++breath) {
    const double at = breath * kBreathPeriod;
    Breath(air, at + 0.05, 0.95, 1100, 0.8f, noise);  // in, quicker and higher
    Breath(air, at + 1.15, 1.15, 750, 0.6f, noise);   // out, slower and lower
  }

  StereoMix mix(kLength, true);
  mix.Add(heart, 1.0f);
  mix.Add(air, 0.18f);
  Reverb room(0.2, 0.7);
  mix.AddReverb(heart, room, 0.25f);
  return mix.Mono(-1.0);
}

}  // namespace burrow::audiogen
