// The game clock. Scaled time stops while the time scale is 0; unscaled and real time go on.
// With a fixed step (headless runs and tests) real time is simulated as frames x dt, so a
// run is reproducible and a real-time wait still elapses.
#pragma once

#include <chrono>
#include <optional>

namespace burrow {

class Time {
 public:
  // A fixed step makes every frame last `fixedStep` seconds of unscaled and real time.
  explicit Time(std::optional<double> fixedStep = std::nullopt);

  // Starts a new frame; `measuredSeconds` is the wall-clock duration of the last frame,
  // used only without a fixed step.
  void BeginFrame(double measuredSeconds);

  float time() const { return static_cast<float>(time_); }
  float deltaTime() const { return static_cast<float>(deltaTime_); }
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  float realtimeSinceStartup() const;
  float timeScale() const { return static_cast<float>(timeScale_); }
  void SetTimeScale(float scale);
  long frameCount() const { return frameCount_; }
  std::optional<double> fixedStep() const { return fixedStep_; }

  // Longest frame the scaled clock takes, so one stall does not teleport the game.
  static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

 private:
  std::optional<double> fixedStep_;
  std::chrono::steady_clock::time_point startedAt_ = std::chrono::steady_clock::now();
  double time_ = 0;
  double deltaTime_ = 0;
  double unscaledTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double timeScale_ = 1;
  long frameCount_ = 0;
};

}  // namespace burrow
