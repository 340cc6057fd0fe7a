// Tweens: a float property of a component (or node) driven from its current value to a target
// over a duration, on scaled time unless asked otherwise, with a completion callback.
//
//   tween::Fade(panelGroup, 1.0f, 0.5f, [] { Engine::Current().time().SetTimeScale(0); });
//
// Rules the game relies on:
// - A tween starts advancing in the frame after the one that created it, so a 0.5 s fade
//   started at scaled time T completes in the frame that reaches T + 0.5.
// - With the time scale at 0 a scaled tween does not move; unscaled tweens go on.
// - A tween whose target is destroyed ends silently: no further writes, no completion.
// - A new tween on the same target and property replaces the running one, which ends
//   without its completion (a fade-out started during a fade-in wins, and the fade-in's
//   completion can no longer freeze the game afterwards).
// - Completion callbacks run inside the failure boundary, during the tween phase.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/error.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/time.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace burrow {
class Engine;
}

namespace burrow::tween {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InOutSine };

// The eased fraction for a linear fraction t in [0, 1].
float Evaluate(Ease ease, float t);

// A float that a tween reads once, at its creation, and then writes every step.
struct FloatProperty {
  // Tweens on the same target and key replace each other; an empty key never replaces.
  std::string key;
  std::function<float()> get;
  std::function<void(float)> set;
};

struct TweenState;

// A reference to a tween; stays valid (and inert) after the tween ends.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

  // Running: neither completed nor killed, and its target alive.
  bool active() const;
  float duration() const;
  float elapsed() const;

  // The callback to run once the tween reaches its end (replaces an earlier one).
  Tween& OnComplete(std::function<void()> callback);
  Tween& SetEase(Ease ease);
  // Unscaled time: goes on while the game is paused.
  Tween& SetUnscaled(bool unscaled);

  // Ends it now. With `complete` the value jumps to the target and the completion runs.
  void Kill(bool complete = false);

 private:
  std::weak_ptr<TweenState> state_;
};

// A component whose alpha is a float of its own (a canvas group).
template <class T>
concept AlphaComponent = std::derived_from<T, Component> && requires(T& t, float a) {
  { t.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};

// A component whose alpha is the fourth channel of its colour (an image, a text).
template <class T>
concept ColorComponent = std::derived_from<T, Component> && !AlphaComponent<T> && requires(T& t, const Vec4& c) {
  { t.color() } -> std::convertible_to<Vec4>;
  t.SetColor(c);
};

// The running tweens of one engine, advanced once a frame at the tween phase.
class TweenSystem {
 public:
  explicit TweenSystem(const Time& time) : time_(time) {}
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The engine's tween system, installed (service and frame step) on first use.
  static TweenSystem& Of(Engine& engine);

  // Drives `property` of `target` from its current value to `to` over `duration` seconds.
  // Raises EngineError for an empty or destroyed target, a property without getter or setter,
  // or a non-finite value or duration.
  Tween To(Handle<Object> target, FloatProperty property, float to, float duration);

  // Advances every running tween by this frame's time; completions run here.
  void Step();

  // Ends every tween on `target`; returns how many.
  int Kill(const Object& target, bool complete = false);
  void KillAll();

  // Tweens not yet ended (a destroyed target is noticed at the next step).
  std::size_t count() const;

 private:
  void Finish(TweenState& tween, bool runCompletion);

  const Time& time_;
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

// Fades a component's alpha to `to` (clamped to [0, 1]) over `duration` seconds of scaled time.
template <AlphaComponent T>
Tween Fade(T& target, float to, float duration, std::function<void()> onComplete = {});
template <ColorComponent T>
Tween Fade(T& target, float to, float duration, std::function<void()> onComplete = {});

// Shared by the two fades: the running engine's system, the checked alpha, the tween.
Tween StartFade(Component& target, FloatProperty property, float to, float duration,
                std::function<void()> onComplete);

template <AlphaComponent T>
Tween Fade(T& target, float to, float duration, std::function<void()> onComplete) {
  T* self = &target;  // only used while the tween's handle to it is alive
  return StartFade(target,
                   FloatProperty{"alpha", [self] { return static_cast<float>(self->alpha()); },
                                 [self](float a) { self->SetAlpha(a); }},
                   to, duration, std::move(onComplete));
}

template <ColorComponent T>
Tween Fade(T& target, float to, float duration, std::function<void()> onComplete) {
  T* self = &target;
  return StartFade(target,
                   FloatProperty{"alpha", [self] { return static_cast<Vec4>(self->color()).w; },
                                 [self](float a) {
                                   Vec4 color = self->color();
                                   color.w = a;
                                   self->SetColor(color);
                                 }},
                   to, duration, std::move(onComplete));
}

}  // namespace burrow::tween
