// burrow --monkey SECONDS: seeded pseudo-random play through the real input queue and the
// native layer's callbacks, as a careless player and a noisy phone would. Taps go mostly to
// active buttons and the joystick area; there are drags, swipes, two-finger gestures, the
// back key, and junk callbacks from the phone; in the menus a share of its taps takes the way
// into a match. Every error line is a finding, but for those its own junk callbacks are meant
// to cause. A sanitizer report or a hung frame ends the process elsewhere (main's watchdog and
// death hooks).
#pragma once

#include "platform/engine/log.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace burrow {
class Engine;
class Input;
}

namespace burrow::app {

class Monkey {
 public:
  Monkey(Engine& engine, Input& input, std::uint64_t seed);

  // Once a frame, as the first input step.
  void Step();
  // After every frame: looks at what it logged.
  void Inspect();
  // The first crash-class event, if one has happened.
  const std::optional<std::string>& Finding() const { return finding_; }
  // What the monkey has done, for the summary line.
  long actions() const { return actions_; }

 private:
  // A gesture in progress over several frames: fingers from `from` to `to`.
  struct Gesture {
    int frames = 0;  // left to go
    int total = 0;
    std::vector<Vec2> from;
    std::vector<Vec2> to;
  };

  void Start();
  void Advance();
  void Press(const std::vector<Vec2>& from, const std::vector<Vec2>& to, int frames);
  void JunkMessage();
  // Centres of the active, interactable buttons whose names `named` accepts (all without it).
  std::vector<Vec2> ButtonCentres(const std::function<bool(const std::string&)>& named) const;
  std::optional<Vec2> NodeCentre(const char* name) const;
  Vec2 AnyPoint();
  float Uniform(float low, float high);
  int Between(int low, int high);  // inclusive

  Engine& engine_;
  Input& input_;
  std::mt19937_64 random_;
  log::LogCapture log_;
  std::optional<std::string> finding_;
  // The methods of the junk callbacks sent in the last few frames: a handler that refuses
  // nonsense by failing its step (a kind that is no number) is the sound answer to it.
  std::vector<std::vector<std::string>> junk_;
  Gesture gesture_;
  int idle_ = 0;
  long actions_ = 0;
};

}  // namespace burrow::app

namespace burrow::app {

// Ends the process when the frame loop stops moving for `seconds` of wall time, or when a
// sanitizer or a fatal signal ends it, first printing the seed and the frame that reproduce
// it. One per process (the monkey's run); the hooks are process-wide by nature.
class MonkeyWatchdog {
 public:
  MonkeyWatchdog(std::uint64_t seed, double seconds);
  ~MonkeyWatchdog();
  MonkeyWatchdog(const MonkeyWatchdog&) = delete;
  MonkeyWatchdog& operator=(const MonkeyWatchdog&) = delete;
  // After every frame.
  void Beat(long frame);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace burrow::app

namespace burrow::app {

// A whole --monkey run: the game may quit (a player pressed exit); the run then starts it
// again, as a person would, until its time is up. Each launch runs in a child process, so it
// starts as fresh as the first; its monkey is seeded from the run's seed and the launch's
// number, so the seed reproduces every launch.
class MonkeyRun {
 public:
  // What a launch reports back to the run.
  struct Launch {
    double seconds = 0;
    long frames = 0;
    long actions = 0;
    bool quit = false;
  };
  // Runs `launch` (the game, returning its exit status) in a child process per launch until
  // the time is up, the game fails, or a launch ends without asking to quit. Returns the
  // first failing status, or 0 with the summary printed.
  static int Play(std::uint64_t seed, double seconds, const std::function<int(MonkeyRun&)>& launch);

  std::uint64_t seed() const { return seed_; }
  int launch() const { return launches_; }
  std::uint64_t LaunchSeed() const { return seed_ + 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(launches_); }
  // Game seconds left for the current launch.
  double SecondsLeft() const { return seconds_ - spent_; }
  // The launch's own account, sent to the run when it ends.
  void Report(const Launch& launch) { report_ = launch; }

 private:
  MonkeyRun(std::uint64_t seed, double seconds) : seed_(seed), seconds_(seconds) {}

  std::uint64_t seed_;
  double seconds_;
  double spent_ = 0;
  int launches_ = 0;
  Launch report_;
};

}  // namespace burrow::app
