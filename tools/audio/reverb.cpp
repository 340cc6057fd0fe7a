/*
 * Feeds each mono sample to a left and a right side, each summing eight combs and then passing the
 * sum through four allpasses in turn. Every filter keeps its own delay line between calls, so
 * samples must arrive in time order.
 */
#include "reverb.h"

namespace burrow::audiogen {
namespace {

// Mutually prime delays (in samples at 44.1 kHz) keep the echoes from stacking into a pitch;
// the right side is offset a little for width.
constexpr std::array<std::size_t, 8> kCombLengths = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<std::size_t, 4> kAllpassLengths = {556, 441, 341, 225};
constexpr std::size_t kStereoSpread = 23;
constexpr float kInputGain = 0.015f;

}  // namespace

float Reverb::Comb::Process(float in, float feedback, float damping) {
  // The slot holds what was written one buffer length ago, so it must be read before it is
  // overwritten.
  const float out = buffer_[index_];
  // A low-pass inside the feedback loop, so each trip round loses more treble.
  filtered_ = out * (1 - damping) + filtered_ * damping;
  buffer_[index_] = in + filtered_ * feedback;
  if (++index_ == buffer_.size()) index_ = 0;
  return out;
}

float Reverb::Allpass::Process(float in) {
  const float delayed = buffer_[index_];
  buffer_[index_] = in + delayed * 0.5f;
  if (++index_ == buffer_.size()) index_ = 0;
  return delayed - in;
}

float Reverb::Side::Process(float in, float feedback, float damping) {
  float sum = 0;
  for (Comb& comb : combs) sum += comb.Process(in, feedback, damping);
  for (Allpass& allpass : allpasses) sum = allpass.Process(sum);
  return sum;
}

// Room 0.5 gives a feedback of 0.84; a room below 1 keeps it under 0.98, so echoes die away.
Reverb::Reverb(double room, double damping)
    : feedback_(static_cast<float>(0.7 + 0.28 * room)), damping_(static_cast<float>(0.4 * damping)) {
  for (std::size_t side = 0; side < sides_.size(); ++side) {
    const std::size_t offset = side * kStereoSpread;
    for (std::size_t length : kCombLengths) sides_[side].combs.emplace_back(length + offset);
    for (std::size_t length : kAllpassLengths) sides_[side].allpasses.emplace_back(length + offset);
  }
}

Reverb::Frame Reverb::Process(float in) {
  const float x = in * kInputGain;
  return {sides_[0].Process(x, feedback_, damping_), sides_[1].Process(x, feedback_, damping_)};
}

}  // namespace burrow::audiogen
