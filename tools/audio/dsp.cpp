/*
 * Supplies the arithmetic behind the voices, mostly one sample at a time. SinCycles and Adsr::At
 * depend only on their arguments, so they can be asked about any moment. Biquad, Resonator and Saw
 * carry state between samples, so each voice needs its own instance, fed in time order at kRate.
 */
#include "dsp.h"

#include <cmath>

namespace burrow::audiogen {

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

namespace {

constexpr int kSineTableSize = 4096;

// The extra last entry closes the cycle, so interpolation from index 4095 can still read index +
// 1.
std::array<float, kSineTableSize + 1> MakeSineTable() {
  std::array<float, kSineTableSize + 1> table{};
  for (int i = 0; i <= kSineTableSize; ++i) table[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(kTwoPi * i / kSineTableSize));
  return table;
}

}  // namespace

float SinCycles(double cycles) {
  static const std::array<float, kSineTableSize + 1> kTable = MakeSineTable();
  const double position = (cycles - std::floor(cycles)) * kSineTableSize;
  const auto index = static_cast<std::size_t>(position);
  if (index >= kSineTableSize) return 0.0f;  // rounding put us on the wrap point
  const auto frac = static_cast<float>(position - static_cast<double>(index));
  return kTable[index] + (kTable[index + 1] - kTable[index]) * frac;
}

double Adsr::At(double t, double held) const {
  if (t < 0) return 0;
  auto level_while_held = [this](double u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < held) return level_while_held(t);
  if (t >= held + release) return 0;
  // The release starts from whatever level was reached: with an attack of 0.01 and held at 0.005
  // it falls from 0.5, so a note cut short does not jump to sustain.
  return level_while_held(held) * (1.0 - (t - held) / release);
}

// Dividing by a0 here spares Process the division. The sample history is left alone, so retuning
// in mid-note does not restart the filter.
void Biquad::Set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::SetLowPass(double hz, double q) {
  const double w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  Set((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

void Biquad::SetHighPass(double hz, double q) {
  const double w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  Set((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha);
}

void Biquad::SetBandPass(double hz, double q) {
  const double w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
  Set(alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha);
}

Resonator::Resonator(double hz, double decay_seconds) {
  // Pole radius from the time the mode takes to fall by 60 dB.
  const double r = std::pow(0.001, 1.0 / (decay_seconds * kRate));
  c1_ = 2 * r * std::cos(kTwoPi * hz / kRate);
  c2_ = -r * r;
  gain_ = std::sin(kTwoPi * hz / kRate);  // a unit impulse rings at unit amplitude
}

float Saw::Next(double hz) {
  const double dt = hz / kRate;
  double value = 2 * phase_ - 1;
  // Smooths the jump at the wrap over one sample either side. At phase 0 the raw value is -1 and
  // the correction is -1, giving 0, the middle of the step.
  auto blep = [dt](double t) {
    if (t < dt) {
      t /= dt;
      return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
      t = (t - 1) / dt;
      return t * t + t + t + 1;
    }
    return 0.0;
  };
  value -= blep(phase_);
  phase_ += dt;
  if (phase_ >= 1) phase_ -= 1;
  return static_cast<float>(value);
}

}  // namespace burrow::audiogen
