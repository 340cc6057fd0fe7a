/*
 * Each voice sets up its own oscillators, filters or envelope, then passes Track::Render a start,
 * a length and a function that returns the sample for time t, in seconds into the note. Phases and
 * filters advance on every call, so those functions rely on being called once per sample, in
 * order. Snare and HiHat draw from the caller's Noise, so the order of such calls changes the
 * samples they produce.
 */
#include "instruments.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace burrow::audiogen {

// A skipped mode gets neither a resonator nor a level, which keeps the two vectors aligned for
// Process. A chime at 2349 Hz loses its top partial this way: about 20977 Hz against a limit of
// 19845.
Body::Body(std::initializer_list<Mode> modes) {
  for (const Mode& m : modes) {
    if (m.hz >= 0.45 * kRate) continue;  // a mode past Nyquist would alias into a whistle
    resonators_.emplace_back(m.hz, m.decay);
    levels_.push_back(m.level);
  }
}

float Body::Process(float excitation) {
  float out = 0;
  for (std::size_t k = 0; k < resonators_.size(); ++k) out += levels_[k] * resonators_[k].Process(excitation);
  return out;
}

void FmNote(Track& track, double start, double held, double hz, float gain, const FmPatch& patch) {
  double carrier = 0, modulator = 0;  // phases in cycles
  // The excess shrinks by a constant factor per sample, leaving about 37% after index_time. Going
  // from 3.0 toward 1.2 with a time of 0.12 s, the index is about 1.86 at 0.12 s.
  double index_excess = patch.index_start - patch.index_end;
  const double index_fall = std::exp(-1.0 / (patch.index_time * kRate));
  constexpr double kSemitone = 0.0577623;  // ln 2 / 12: small bends are linear enough
  track.Render(start, patch.envelope.Length(held), [&](double t) {
    double f = hz;
    if (patch.vibrato_semitones > 0 && t > patch.vibrato_delay) {
      const double fade_in = std::min((t - patch.vibrato_delay) / 0.3, 1.0);
      f *= 1 + kSemitone * patch.vibrato_semitones * fade_in * SinCycles(patch.vibrato_hz * t);
    }
    const double index = patch.index_end + index_excess;  // in radians, as FM is usually quoted
    const double s = SinCycles(carrier + index / kTwoPi * SinCycles(modulator));
    index_excess *= index_fall;
    // Adding up phase, rather than computing f * t, keeps the wave continuous while vibrato moves
    // f.
    carrier += f / kRate;
    modulator += f * patch.ratio / kRate;
    return static_cast<float>(gain * patch.envelope.At(t, held) * s);
  });
}

void BassNote(Track& track, double start, double held, double hz, float gain) {
  const Adsr envelope{0.006, 0.25, 0.55, 0.08};
  track.Render(start, envelope.Length(held), [&](double t) {
    const double cycles = hz * t;
    const double s = SinCycles(cycles) + 0.35 * SinCycles(2 * cycles) + 0.12 * SinCycles(3 * cycles);
    return static_cast<float>(gain * envelope.At(t, held) * s);
  });
}

void PadNote(Track& track, double start, double held, double hz, float gain, double cutoff_hz) {
  const Adsr envelope{0.35, 0.4, 0.8, 0.7};
  Saw low, high;
  Biquad filter;
  filter.SetLowPass(cutoff_hz, 0.7);
  const double detune = std::pow(2.0, 7.0 / 1200.0);  // 7 cents apart: a slow chorus
  track.Render(start, envelope.Length(held), [&](double t) {
    // One saw sits 7 cents below the note and the other 7 above, so at 220 Hz they beat about 1.8
    // times a second.
    const float s = 0.5f * (low.Next(hz / detune) + high.Next(hz * detune));
    return static_cast<float>(gain * envelope.At(t, held)) * filter.Process(s);
  });
}

void BrassNote(Track& track, double start, double held, double hz, float gain, double droop_semitones) {
  const Adsr envelope{0.06, 0.25, 0.7, 0.18};
  Saw saw;
  Biquad filter;
  track.Render(start, envelope.Length(held), [&](double t) {
    const double level = envelope.At(t, held);
    const double sag = -droop_semitones * std::min(1.0, t / held);
    const double vibrato = 0.18 * std::clamp((t - 0.3) / 0.4, 0.0, 1.0) * std::sin(kTwoPi * 5.0 * t);
    const double f = hz * std::pow(2.0, (sag + vibrato) / 12.0);
    // The envelope drives the cutoff as well as the loudness: 2450 Hz at the peak, 1790 Hz at the
    // 0.7 sustain, closing toward 250 Hz in the release.
    filter.SetLowPass(std::min(250 + 2200 * level, 0.45 * kRate), 1.6);
    return static_cast<float>(gain * level) * filter.Process(saw.Next(f));
  });
}

void Chime(Track& track, double start, double hz, float gain, double decay) {
  // Ratios a little off the harmonic series are what make it ring like metal.
  Body bell{{hz, decay, 1.0f}, {hz * 2.76, decay * 0.6, 0.45f}, {hz * 5.40, decay * 0.35, 0.22f},
            {hz * 8.93, decay * 0.2, 0.1f}};
  // Only the first sample carries energy; after it the modes ring on their own. At 1.2 times decay
  // the fundamental is already 72 dB down, so little is cut off.
  track.Render(start, decay * 1.2, [&, struck = false](double) mutable {
    const float strike = struck ? 0.0f : gain;
    struck = true;
    return bell.Process(strike);
  });
}

void Kick(Track& track, double start, float gain) {
  double phase = 0;
  track.Render(start, 0.35, [&](double t) {
    const double hz = 48 + 110 * std::exp(-t / 0.035);  // the pitch drop is the "thump"
    phase += hz / kRate;
    const double level = std::exp(-t / 0.11) * std::min(1.0, t / 0.002);
    return static_cast<float>(gain * level * SinCycles(phase));
  });
}

void Snare(Track& track, double start, float gain, Noise& noise) {
  Biquad band;
  band.SetBandPass(2200, 0.8);
  track.Render(start, 0.25, [&](double t) {
    const double body = 0.5 * std::exp(-t / 0.03) * SinCycles(185 * t);
    const double rattle = std::exp(-t / 0.06) * band.Process(noise.Next());
    // The 1 ms ramp keeps the noise from starting with a step.
    return static_cast<float>(gain * std::min(1.0, t / 0.001) * (body + 1.6 * rattle));
  });
}

void HiHat(Track& track, double start, float gain, Noise& noise) {
  Biquad high;
  high.SetHighPass(7500, 0.7);
  track.Render(start, 0.08, [&](double t) {
    return static_cast<float>(gain * std::exp(-t / 0.018)) * high.Process(noise.Next());
  });
}

}  // namespace burrow::audiogen
