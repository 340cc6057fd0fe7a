/*
 * Advances an unscaled and a scaled clock by one step a frame, either fixed or measured.
 */
#include "platform/engine/time.h"

#include <algorithm>

namespace burrow {

Time::Time(std::optional<double> fixedStep) : fixedStep_(fixedStep) {}

void Time::BeginFrame(double measuredSeconds) {
  // The clamp feeds both clocks: a 2 s stall adds 1/3 s to each at scale 1.
  const double step = fixedStep_ ? *fixedStep_ : std::clamp(measuredSeconds, 0.0, kMaximumDeltaTime);
  ++frameCount_;
  unscaledDeltaTime_ = step;
  unscaledTime_ += step;
  deltaTime_ = step * timeScale_;
  time_ += deltaTime_;
}

float Time::realtimeSinceStartup() const {
  if (fixedStep_) return static_cast<float>(unscaledTime_);
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - startedAt_).count();
}

void Time::SetTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

}  // namespace burrow
