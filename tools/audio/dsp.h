// Signal primitives the clips are built from: noise, envelopes, oscillators and filters.
// Everything here is deterministic: noise comes from a seeded generator, never the clock.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

namespace burrow::audiogen {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

double MidiHz(double note);

// sin(2*pi*cycles) from a table with linear interpolation: accurate to about 1e-7, several
// times cheaper than libm, and the tune calls it tens of millions of times.
float SinCycles(double cycles);

// xorshift32: the same sequence on every machine and every run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
  float Next() {  // uniform in [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ / 2147483648.0 - 1.0);
  }

 private:
  std::uint32_t state_;
};

// Attack, decay to sustain, hold until `held`, then release to silence.
struct Adsr {
  double attack = 0.01;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.2;

  double At(double t, double held) const;
  double Length(double held) const { return held + release; }
};

// RBJ-cookbook biquad; the setters may be called every sample for sweeps.
class Biquad {
 public:
  void SetLowPass(double hz, double q);
  void SetHighPass(double hz, double q);
  void SetBandPass(double hz, double q);  // unity gain at the centre
  float Process(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  void Set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A two-pole resonator: one mode of a struck or rubbed body (bell, wood panel).
class Resonator {
 public:
  Resonator(double hz, double decay_seconds);
  float Process(float x) {
    const double y = gain_ * x + c1_ * y1_ + c2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  double c1_, c2_, gain_;
  double y1_ = 0, y2_ = 0;
};

// Sawtooth with polyBLEP corrections, so bright notes do not alias.
class Saw {
 public:
  float Next(double hz);

 private:
  double phase_ = 0;
};

}  // namespace burrow::audiogen
