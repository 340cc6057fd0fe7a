/*
 * Drives float properties over time from shared tween records. The system's list owns each record
 * while callers hold weak Tween handles, so a handle outliving its tween reads zeros and its
 * setters do nothing. To() validates, retires a rival tween and appends a record; Step(), run at
 * the engine's tween phase, advances the records, writes eased values and sweeps out ended ones.
 * Ending is a flag set anywhere, but erasing happens in Step() alone, because callbacks may add or
 * kill tweens while the list is being walked.
 */
#include "platform/tween/tween.h"
#include "platform/tween/tween_module.h"

#include "platform/engine/engine.h"
#include "platform/engine/world.h"

#include <fmt/format.h>

#include <numbers>

namespace burrow::tween {

struct TweenState {
  Handle<Object> target;
  Handle<Component> component;  // the target when it is a component: names it in error lines
  std::string label;            // the target's description otherwise
  FloatProperty property;
  float from = 0;
  float to = 0;
  float duration = 0;
  // Kept as a double so that many small float frame times add up with little rounding error.
  double elapsed = 0;
  Ease ease = Ease::Linear;
  bool unscaled = false;
  long createdInFrame = 0;
  // Goes from false to true once and is not reset; Step() erases flagged records after its loop.
  bool ended = false;
  std::function<void()> onComplete;
};

namespace {

// Frame times are floats: thirty steps of 1/60 s may sum to a hair under 0.5 s.
constexpr double kEndTolerance = 1e-6;

// Runs `body` inside the world's failure boundary, naming the component if it is still alive and
// the stored label otherwise. Callers take false to mean the body failed, and then stop the tween.
template <class F>
bool Guarded(const TweenState& tween, std::string_view callback, F&& body) {
  if (const Component* component = tween.component.TryGet()) return World::Guard(callback, component, body);
  return World::GuardStep(fmt::format("{} on {}", callback, tween.label), body);
}

// Ends a tween once; with `complete` (and a live target) it lands on its target value and
// its completion runs.
void End(TweenState& tween, bool complete) {
  // A completion may kill its own tween; the flag, set before any callback runs, turns that second
  // call into a no-op.
  if (tween.ended) return;
  tween.ended = true;
  if (!complete || !tween.target) return;
  const float to = tween.to;
  // Writes the exact target value rather than an eased one, so rounding leaves no remainder. If
  // the setter fails, the completion is skipped too.
  if (!Guarded(tween, "tween", [&] { tween.property.set(to); })) return;
  // Moved out first: the callback may start a new tween on this target, or kill this one.
  std::function<void()> callback = std::move(tween.onComplete);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  tween.onComplete = nullptr;
  if (callback) Guarded(tween, "tween completion", callback);
}

}  // namespace

// Both halves of the in-out curves meet at 0.5: for InOutCubic at t = 0.5, 4 * 0.125 = 0.5 and 1 -
// 4 * 0.125 = 0.5. InOutQuad at 0.75 gives 1 - 2 * 0.0625 = 0.875.
float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutSine:
      return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
  }
  // Reached just for a value outside the enumerators, which is treated as linear.
  return t;
}

// ---------------------------------------------------------------- Tween

bool Tween::active() const {
  const auto state = state_.lock();
  return state && !state->ended && state->target;
}

float Tween::duration() const {
  const auto state = state_.lock();
  return state ? state->duration : 0.0f;
}

float Tween::elapsed() const {
  const auto state = state_.lock();
  // The last step can overshoot, so the time is capped: 0.51 s into a 0.5 s tween reads 0.5.
  return state ? static_cast<float>(std::min<double>(state->elapsed, state->duration)) : 0.0f;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  // A callback given after the end is dropped, since nothing would run it any more.
  if (const auto state = state_.lock(); state && !state->ended) state->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (const auto state = state_.lock()) state->ease = ease;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (const auto state = state_.lock()) state->unscaled = unscaled;
  return *this;
}

void Tween::Kill(bool complete) {
  if (const auto state = state_.lock()) End(*state, complete);
}

// ---------------------------------------------------------------- TweenSystem

TweenSystem& TweenSystem::Of(Engine& engine) {
  // Looking the service up first keeps a second call from adding another frame step, which would
  // advance tweens twice a frame.
  if (TweenSystem* existing = engine.TryService<TweenSystem>()) return *existing;
  TweenSystem& system = engine.AddService(std::make_shared<TweenSystem>(engine.time()));
  engine.AddFrameStep(FramePhase::Tweens, "tweens", [&system] { system.Step(); });
  return system;
}

Tween TweenSystem::To(Handle<Object> target, FloatProperty property, float to, float duration) {
  // This and the checks below come before the replacement loop, so a refused call leaves a running
  // tween on the same property alone.
  Object& object = target.Get();  // raises for an empty or destroyed target
  if (!property.get || !property.set) throw EngineError("tween needs a property with a getter and a setter");
  if (!std::isfinite(to)) throw EngineError(fmt::format("tween of {} to a non-finite value", property.key));
  if (!std::isfinite(duration)) throw EngineError(fmt::format("tween of {} over a non-finite duration", property.key));

  // The rival is flagged directly instead of through End(), so it neither jumps to its target nor
  // runs its completion. It stays in the list because this may be called from a completion inside
  // Step().
  if (!property.key.empty())
    for (const auto& running : tweens_)
      if (!running->ended && running->target.TryGet() == &object && running->property.key == property.key)
        running->ended = true;

  auto state = std::make_shared<TweenState>();
  state->target = target;
  state->component = target.As<Component>();
  if (!state->component) {
    // The name is copied now, so error lines can be written without reaching for the node later.
    if (const auto* node = dynamic_cast<const Node*>(&object)) state->label = fmt::format("'{}'", node->name());
    else state->label = "a tween target";
  }
  // Must be read before the property is moved into the state on the next line.
  state->from = property.get();
  state->property = std::move(property);
  state->to = to;
  // A negative duration becomes 0, which ends the tween at its first eligible step.
  state->duration = std::max(duration, 0.0f);
  state->createdInFrame = time_.frameCount();
  tweens_.push_back(state);
  return Tween(state);
}

void TweenSystem::Step() {
  const long frame = time_.frameCount();
  // By index over the tweens present now: completions may start new ones, which wait a frame.
  const std::size_t present = tweens_.size();
  for (std::size_t i = 0; i < present; ++i) {
    // The shared pointer is copied, not referenced: a callback that starts a tween can make the
    // vector reallocate under the loop.
    const std::shared_ptr<TweenState> tween = tweens_[i];
    if (tween->ended) continue;
    if (!tween->target) {
      tween->ended = true;  // the target is gone: end without a word
      continue;
    }
    // A tween created in frame 10 is passed over by a step in frame 10 and first gains time in
    // frame 11.
    if (tween->createdInFrame >= frame) continue;
    tween->elapsed += tween->unscaled ? time_.unscaledDeltaTime() : time_.deltaTime();
    // With a zero duration this is already true, so the division below is not reached with a zero
    // divisor.
    const bool done = tween->elapsed + kEndTolerance >= tween->duration;
    if (done) {
      End(*tween, true);
      continue;
    }
    const float t = static_cast<float>(tween->elapsed / tween->duration);
    // Fading from 1 to 0 with InQuad at t = 0.5 gives 1 + (0 - 1) * 0.25 = 0.75.
    const float value = tween->from + (tween->to - tween->from) * Evaluate(tween->ease, t);
    // A failing setter ends the tween here, so the same error is not repeated each frame and no
    // completion follows.
    if (!Guarded(*tween, "tween", [&] { tween->property.set(value); })) tween->ended = true;
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& tween) { return tween->ended; });
}

// Matches by identity, so records whose target is gone are neither ended nor counted. Records are
// flagged and left in place, which keeps Step()'s indices valid when a completion calls this.
int TweenSystem::Kill(const Object& target, bool complete) {
  int killed = 0;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    const std::shared_ptr<TweenState> tween = tweens_[i];
    if (tween->ended || tween->target.TryGet() != &target) continue;
    End(*tween, complete);
    ++killed;
  }
  return killed;
}

// Drops the tweens where they stand: no final value is written and no completion runs.
void TweenSystem::KillAll() {
  for (const auto& tween : tweens_) tween->ended = true;
}

// The list size would be too high, since ended records remain until the next Step() sweeps them.
std::size_t TweenSystem::count() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& tween) { return !tween->ended && tween->target; }));
}

Tween StartFade(Component& target, FloatProperty property, float to, float duration,
                std::function<void()> onComplete) {
  // Checked before clamping, which would turn infinity into 1 and hide it from the check in To().
  if (!std::isfinite(to)) throw EngineError("fade to a non-finite alpha");
  Tween tween = TweenSystem::Of(Engine::Current())
                    .To(Handle<Object>(&target), std::move(property), std::clamp(to, 0.0f, 1.0f), duration);
  // Attaching it after creation is early enough: even a zero-length tween does not end before a
  // later frame's step.
  if (onComplete) tween.OnComplete(std::move(onComplete));
  return tween;
}

TweenSystem& InstallTween(Engine& engine) { return TweenSystem::Of(engine); }

}  // namespace burrow::tween
