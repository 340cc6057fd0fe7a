/*
 * Plays a controller's clips on the bones below a node. A step first binds bones if needed, then
 * picks a transition, advances the playback clocks, gathers the events passed, writes the pose and
 * last sends the events. Bindings, pose buffers and per-clip channel tables share one index scheme
 * that Bind sets up, so they are only valid together. Replacing the controller or binding again
 * bumps a generation counter, which stops events still waiting to be sent. AnimationSystem drives
 * the enabled animators through handles, so one may vanish during the frame.
 */
#include "platform/anim/animator.h"

#include "platform/anim/animation_library.h"
#include "platform/anim/controller_asset.h"
#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace burrow {
namespace {

// Bits for Binding::mask; they are combined with |=, so each needs a bit of its own.
constexpr unsigned kPosition = 1;
constexpr unsigned kRotation = 2;
constexpr unsigned kScale = 4;

// A looping step this long would only repeat the same events; fire at most this many loops.
constexpr double kMaximumLoopsPerStep = 1000;

// "" is the node itself, "A/B" a path of child names, a plain name the first descendant.
Node* ResolveBone(Node& root, const std::string& bone) {
  if (bone.empty()) return &root;
  if (bone.find('/') != std::string::npos) {
    Node* at = &root;
    std::size_t start = 0;
    // For "A/B" the first pass takes [0, 1) and the second [2, 3); start then becomes 4, past the
    // size of 3, and the loop ends. A missing child makes `at` null, which ends it early and
    // reports the bone as not found.
    while (at && start <= bone.size()) {
      const std::size_t end = std::min(bone.find('/', start), bone.size());
      at = at->FindChild(std::string_view(bone).substr(start, end - start)).TryGet();
      start = end + 1;
    }
    return at;
  }
  Node* found = nullptr;
  root.ForEachDescendant([&](Node& node) {
    // The visit goes on after a match, so the test of `found` is what keeps the first one when
    // names repeat.
    if (!found && node.name() == bone) found = &node;
  });
  return found;
}

}  // namespace

// ---------------------------------------------------------------- runtime controller

RuntimeAnimatorController::RuntimeAnimatorController(std::shared_ptr<const AnimatorControllerAsset> asset)
    : asset_(std::move(asset)) {
  if (!asset_) throw EngineError("animator controller without an asset");
  // Clips are created in the asset's order, so a state's clip index serves both the asset's list
  // and this one. The vector does not grow after construction, which keeps pointers from FindClip
  // valid as long as this object lives.
  clips_.reserve(asset_->clips.size());
  for (const auto& clip : asset_->clips) clips_.emplace_back(clip);
}

const std::string& RuntimeAnimatorController::name() const { return asset_->name; }

AnimationClip* RuntimeAnimatorController::FindClip(std::string_view wanted) {
  for (AnimationClip& clip : clips_)
    if (clip.name() == wanted) return &clip;
  return nullptr;
}

bool RuntimeAnimatorController::AddEvent(std::string_view clipName, AnimationEvent event) {
  AnimationClip* clip = FindClip(clipName);
  if (!clip) return false;
  clip->AddEvent(std::move(event));
  return true;
}

// ---------------------------------------------------------------- animator: set-up

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Deserialize(const ContentFields& fields) {
  // The controller comes first: setting it resets every parameter to its default, and the
  // overrides below need it to look up their names. Overrides without a controller fail as unknown
  // parameters.
  if (fields.Has("controller")) {
    const std::string path = fields.String("controller");
    try {
      SetController(path);
    } catch (const ContentError&) {
      throw;  // already names the controller's file and field
    } catch (const EngineError& e) {
      fields.Fail("controller", e.what());
    }
  }
  if (fields.Has("parameters")) {
    const ContentFields parameters = fields.Object("parameters");
    for (const auto& [name, _] : parameters.raw().items()) {
      const int index = ParameterIndex(name);
      if (index < 0) parameters.Fail(name, "the controller has no such parameter");
      parameters_[static_cast<std::size_t>(index)] = parameters.Int(name, 0);
    }
  }
  const float speed = fields.Float("speed", 1);
  // The finite test also catches NaN, which would pass a plain comparison with 0. Speed 0 is
  // allowed: it freezes clips and fades while transitions are still tested.
  if (!std::isfinite(speed) || speed < 0) fields.Fail("speed", "an animator's speed is a number, at least 0");
  speed_ = speed;
}

void Animator::SetController(std::string_view path) {
  SetController(Engine::Current().Service<AnimationLibrary>().Controller(path));
}

// Starts over with the new controller: parameters return to its defaults, a running fade is
// dropped and the default state begins as a fresh playback at time 0.
void Animator::SetController(std::shared_ptr<const AnimatorControllerAsset> asset) {
  controller_ = std::make_unique<RuntimeAnimatorController>(std::move(asset));
  const AnimatorControllerAsset& spec = controller_->asset();
  parameters_.clear();
  // Kept in the asset's order, because FindParameter's result and the parameter index in a
  // condition are both used as indices into this vector.
  for (const auto& parameter : spec.parameters) parameters_.push_back(parameter.defaultValue);
  // The old bindings stay until the next Bind, which keeps the rest poses they recorded.
  bound_ = false;
  ++generation_;
  current_ = Playback{spec.defaultState};
  fading_ = false;
}

RuntimeAnimatorController& Animator::runtimeAnimatorController() {
  if (!controller_) throw EngineError("animator on '" + node().name() + "' has no controller");
  return *controller_;
}

const RuntimeAnimatorController& Animator::runtimeAnimatorController() const {
  if (!controller_) throw EngineError("animator on '" + node().name() + "' has no controller");
  return *controller_;
}

// Returns -1 both for an unknown name and for an animator without a controller, so HasParameter
// can answer false where StateIndex would throw.
int Animator::ParameterIndex(std::string_view name) const {
  return controller_ ? controller_->asset().FindParameter(name) : -1;
}

int Animator::StateIndex(std::string_view name) const {
  const int index = runtimeAnimatorController().asset().FindState(name);
  if (index < 0) throw EngineError(fmt::format("animator on '{}' has no state \"{}\"", node().name(), name));
  return index;
}

bool Animator::HasParameter(std::string_view name) const { return ParameterIndex(name) >= 0; }

void Animator::SetInteger(std::string_view name, int value) {
  const int index = ParameterIndex(name);
  if (index < 0) throw EngineError(fmt::format("animator on '{}' has no parameter \"{}\"", node().name(), name));
  // Only stores the value; the next Step tests it. Nothing resets it when a transition is taken,
  // so a condition keeps holding until someone sets another value.
  parameters_[static_cast<std::size_t>(index)] = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int index = ParameterIndex(name);
  if (index < 0) throw EngineError(fmt::format("animator on '{}' has no parameter \"{}\"", node().name(), name));
  return parameters_[static_cast<std::size_t>(index)];
}

void Animator::SetSpeed(float speed) {
  if (!std::isfinite(speed) || speed < 0) throw EngineError("an animator's speed is a number, at least 0");
  speed_ = speed;
}

// Binds at once instead of waiting for the next step. Without a controller it does nothing.
void Animator::Rebind() {
  if (!controller_) return;
  Bind();
  current_ = Playback{controller_->asset().defaultState};
  fading_ = false;
}

void Animator::Play(std::string_view state) { Enter(StateIndex(state), 0); }

void Animator::CrossFade(std::string_view state, float seconds) {
  // A NaN or infinite duration becomes 0, which Enter treats as an immediate cut, just as it does
  // a negative one.
  Enter(StateIndex(state), std::isfinite(seconds) ? seconds : 0);
}

void Animator::OnEnable() {
  // registered_ is never cleared, so disabling and enabling again neither adds a second entry nor
  // changes the stepping order. Without an engine or animation system it stays false, and the next
  // enable tries again.
  if (registered_ || !Engine::HasCurrent()) return;
  if (auto* system = Engine::Current().TryService<AnimationSystem>()) {
    system->Add(*this);
    registered_ = true;
  }
}

// The view points into the controller asset's own string, so copy it if it must outlive the
// controller.
std::string_view Animator::currentStateName() const {
  if (!controller_ || current_.state < 0) return {};
  return controller_->asset().states[static_cast<std::size_t>(current_.state)].name;
}

float Animator::currentClipTime() const {
  if (!controller_ || current_.state < 0) return 0;
  const AnimatorControllerAsset& spec = controller_->asset();
  const auto& clip = controller_->animationClips()[static_cast<std::size_t>(spec.states[static_cast<std::size_t>(current_.state)].clip)];
  // Elapsed time is not wrapped for loops, so it is wrapped here: 5 seconds into a looping clip of
  // length 2 gives 1. A one-shot clip gives at most its length.
  if (clip.isLooping() && clip.length() > 0) return static_cast<float>(std::fmod(current_.elapsed, clip.length()));
  return static_cast<float>(std::min<double>(current_.elapsed, clip.length()));
}

// ---------------------------------------------------------------- binding

void Animator::Bind() {
  // Builds one binding per distinct bone name used by the clips. The old bindings are kept until
  // the end because the bones may be in an animated pose by now: reading their transforms again
  // would record that pose as the rest pose.
  std::vector<Binding> previous = std::move(bindings_);
  bindings_.clear();
  clipChannels_.clear();
  std::set<std::string> reported;
  for (const AnimationClip& clip : controller_->animationClips()) {
    std::vector<int>& channels = clipChannels_.emplace_back();
    for (const BoneCurve& curve : clip.data().curves) {
      int index = -1;
      // Curves of different clips that name the same bone share one binding, and so one slot in
      // the pose buffers.
      for (std::size_t i = 0; i < bindings_.size() && index < 0; ++i)
        if (bindings_[i].bone == curve.bone) index = static_cast<int>(i);
      if (index < 0) {
        Node* bone = ResolveBone(node(), curve.bone);
        if (!bone) {
          // Clips may be shared by rigs with fewer bones; skip what is not there.
          if (reported.insert(curve.bone).second)
            log::Info("animator on '{}': no bone \"{}\" for clip \"{}\"; its curves are skipped", node().name(), curve.bone, clip.name());
          channels.push_back(-1);
          continue;
        }
        Binding binding{curve.bone, Handle<Node>(bone), {}, 0};
        // Matched by node, not by name, so a bone keeps its rest pose even when the new clips
        // reach it by another path. Only nodes not bound before have their current transform
        // recorded.
        const auto earlier = std::find_if(previous.begin(), previous.end(),
                                          [&](const Binding& b) { return b.node.TryGet() == bone; });
        if (earlier != previous.end()) {
          binding.rest = earlier->rest;
        } else {
          const Transform& t = bone->transform();
          binding.rest = LocalPose{t.localPosition(), t.localRotation(), t.localScale()};
        }
        index = static_cast<int>(bindings_.size());
        bindings_.push_back(std::move(binding));
      }
      Binding& binding = bindings_[static_cast<std::size_t>(index)];
      // The mask gathers what any clip of the controller animates. This lets WritePose return a
      // property to rest while a clip that does not animate it is playing.
      if (curve.position) binding.mask |= kPosition;
      if (curve.rotation) binding.mask |= kRotation;
      if (curve.scale) binding.mask |= kScale;
      // Every curve adds exactly one entry, -1 for a missing bone, so that SampleState can use the
      // same index for curves and channels.
      channels.push_back(index);
    }
  }
  pose_.clear();
  // The buffers must have one entry per binding. The snapshot is left empty: one taken for the old
  // bindings would not match the new indices, and WritePose skips a source of the wrong size.
  for (const Binding& binding : bindings_) pose_.push_back(binding.rest);
  sourcePose_ = pose_;
  snapshot_.clear();
  bound_ = true;
  ++generation_;
}

// ---------------------------------------------------------------- playback

void Animator::Enter(int state, float fadeSeconds) {
  // With no state to fade from, or no time to fade in, the new state takes over at once and any
  // running fade ends.
  if (current_.state < 0 || fadeSeconds <= 0) {
    current_ = Playback{state};
    fading_ = false;
    return;
  }
  if (fading_) {
    // Interrupted mid-fade: fade on from the pose shown now.
    snapshot_ = pose_;
    sourceIsSnapshot_ = true;
  } else {
    // The old state is copied with its clock and keeps advancing while it fades out. Because it is
    // a copy, a state can also cross-fade to itself from its beginning.
    source_ = current_;
    sourceIsSnapshot_ = false;
  }
  current_ = Playback{state};
  fading_ = true;
  fadeElapsed_ = 0;
  fadeDuration_ = fadeSeconds;
}

bool Animator::Finished(const Playback& playback) const {
  const AnimatorControllerAsset& spec = controller_->asset();
  const float length = spec.clips[static_cast<std::size_t>(spec.states[static_cast<std::size_t>(playback.state)].clip)]->length;
  // A clip without length counts as finished at once. For a looping clip, elapsed keeps growing,
  // so this turns true after the first full loop and stays true.
  return length <= 0 || playback.elapsed >= length;
}

void Animator::EvaluateTransitions() {
  for (const AnimatorTransition& transition : controller_->asset().transitions) {
    if (transition.from == AnimatorTransition::kAnyState) {
      // An any-state transition into the current state would restart it on each step its
      // conditions hold, so it is skipped unless toSelf asks for that.
      if (transition.to == current_.state && !transition.toSelf) continue;
    } else if (transition.from != current_.state) {
      continue;
    }
    // Reaching the end is one more requirement beside the conditions. Transitions are tested
    // before the clock advances, so a clip that ends in this step can be left in the next one at
    // the earliest. With neither atEnd nor conditions, the transition holds immediately.
    bool holds = !transition.atEnd || Finished(current_);
    for (std::size_t i = 0; holds && i < transition.conditions.size(); ++i) {
      const AnimatorCondition& condition = transition.conditions[i];
      holds = condition.Holds(parameters_[static_cast<std::size_t>(condition.parameter)]);
    }
    if (!holds) continue;
    Enter(transition.to, transition.duration);
    // At most one transition is taken per step, so the order in the asset decides when several
    // hold.
    return;
  }
}

void Animator::Advance(Playback& playback, double seconds) const {
  const AnimatorControllerAsset& spec = controller_->asset();
  const AnimatorStateSpec& state = spec.states[static_cast<std::size_t>(playback.state)];
  const AnimationClip& clip = controller_->animationClips()[static_cast<std::size_t>(state.clip)];
  // The pair (previous, elapsed) is the window CollectEvents searches. With a step of 0.1 s,
  // animator speed 2 and state speed 0.5, `seconds` is 0.2 and elapsed grows by 0.1.
  playback.previous = playback.elapsed;
  playback.elapsed += seconds * state.speed;
  // Stopping exactly at the end makes the next window empty: at length 1, 0.95 + 0.1 becomes 1,
  // and the following step covers (1, 1]. An event at the end therefore fires once, not on every
  // step the last pose is held.
  if (!clip.isLooping() || clip.length() <= 0) playback.elapsed = std::min<double>(playback.elapsed, clip.length());
}

void Animator::CollectEvents(const Playback& playback, std::vector<DueEvent>& due) const {
  const AnimatorControllerAsset& spec = controller_->asset();
  const AnimationClip& clip =
      controller_->animationClips()[static_cast<std::size_t>(spec.states[static_cast<std::size_t>(playback.state)].clip)];
  const std::vector<AnimationEvent>& events = clip.events();
  if (events.empty()) return;
  // Events fire in (previous, elapsed]; a fresh state's window also takes in time 0.
  const double low = playback.fresh ? -1.0 : playback.previous;
  const double high = playback.elapsed;
  const double length = clip.length();
  if (!clip.isLooping() || length <= 0) {
    for (const AnimationEvent& event : events)
      if (event.time > low && event.time <= high) due.push_back({event, clip.name()});
    return;
  }
  // A looping clip: the event at t fires at t + k * length for every loop k. Start one loop
  // early so that an event at the very end of the previous loop is seen (and found passed).
  double first = std::max(0.0, std::floor(std::max(low, 0.0) / length) - 1);
  const double last = std::floor(high / length);
  first = std::max(first, last - kMaximumLoopsPerStep);
  // With length 2 and a window of (3.5, 4.5], loops 0 to 2 are tried. An event at 0.25 falls at
  // 0.25, 2.25 and 4.25, and only the last lies inside the window.
  for (double loop = first; loop <= last; ++loop)
    for (const AnimationEvent& event : events) {
      const double at = loop * length + event.time;
      if (at > low && at <= high) due.push_back({event, clip.name()});
    }
}

void Animator::SampleState(const Playback& playback, std::vector<LocalPose>& pose) const {
  // Starting from the rest pose gives every property the clip does not animate a defined value.
  // `pose` must already have one entry per binding.
  for (std::size_t i = 0; i < bindings_.size(); ++i) pose[i] = bindings_[i].rest;
  const AnimatorControllerAsset& spec = controller_->asset();
  const std::size_t clipIndex = static_cast<std::size_t>(spec.states[static_cast<std::size_t>(playback.state)].clip);
  const AnimationClip& clip = controller_->animationClips()[clipIndex];
  const double length = clip.length();
  // A looping clip exactly at its length samples time 0, while a one-shot clip samples its last
  // moment.
  const double time = clip.isLooping() && length > 0 ? std::fmod(playback.elapsed, length) : std::min(playback.elapsed, length);
  const float t = static_cast<float>(time);
  const std::vector<BoneCurve>& curves = clip.data().curves;
  const std::vector<int>& channels = clipChannels_[clipIndex];
  for (std::size_t c = 0; c < curves.size(); ++c) {
    const int b = channels[c];
    if (b < 0) continue;
    LocalPose& target = pose[static_cast<std::size_t>(b)];
    if (curves[c].position) target.position = curves[c].position->Sample(t);
    if (curves[c].rotation) target.rotation = curves[c].rotation->Sample(t);
    if (curves[c].scale) target.scale = curves[c].scale->Sample(t);
  }
}

void Animator::WritePose() {
  if (bindings_.empty()) return;
  SampleState(current_, pose_);
  if (fading_) {
    const std::vector<LocalPose>* from = &snapshot_;
    if (!sourceIsSnapshot_) {
      SampleState(source_, sourcePose_);
      from = &sourcePose_;
    }
    // The sizes differ when the fade was interrupted before the first binding, since Bind then
    // empties the snapshot. The target pose is shown unblended in that case.
    if (from->size() == pose_.size()) {
      // Enter only starts a fade with a duration above 0, so this does not divide by zero. At 0.1
      // s of a 0.4 s fade the weight is 0.25, a quarter of the way to the new state.
      const float w = static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
      for (std::size_t i = 0; i < pose_.size(); ++i) {
        const LocalPose& a = (*from)[i];
        LocalPose& b = pose_[i];
        // The blend is stored back into pose_, so an interrupted fade can take what is on screen
        // as its snapshot.
        b.position = a.position + (b.position - a.position) * w;
        b.rotation = Slerp(a.rotation, b.rotation, w);
        b.scale = a.scale + (b.scale - a.scale) * w;
      }
    }
  }
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    Node* bone = bindings_[i].node.TryGet();
    if (!bone) continue;  // destroyed since binding
    Transform& t = bone->transform();
    const LocalPose& p = pose_[i];
    const unsigned mask = bindings_[i].mask;
    // Unchanged values are not written, so still bones do not dirty their subtrees.
    if ((mask & kPosition) && t.localPosition() != p.position) t.SetLocalPosition(p.position);
    // Properties outside the mask are never written, which leaves them free for other code to
    // move.
    if ((mask & kRotation) && t.localRotation() != p.rotation) t.SetLocalRotation(p.rotation);
    if ((mask & kScale) && t.localScale() != p.scale) t.SetLocalScale(p.scale);
  }
}

void Animator::Step(float deltaTime) {
  if (!controller_ || current_.state < 0) return;
  if (!bound_) Bind();
  EvaluateTransitions();
  // A negative or non-finite frame time counts as 0, so the clock does not run backwards or turn
  // into NaN.
  const double seconds = std::max(0.0f, std::isfinite(deltaTime) ? deltaTime : 0.0f) * static_cast<double>(speed_);
  // This runs after the transitions, so a state entered in this step already advances by the whole
  // step.
  Advance(current_, seconds);
  if (fading_) {
    // A snapshot is a still pose and has no clock to advance. The fade itself runs at the
    // animator's speed, without the state's speed.
    if (!sourceIsSnapshot_) Advance(source_, seconds);
    fadeElapsed_ += seconds;
    // Cleared before WritePose, so the last step of a fade shows the new state's pose without
    // blending.
    if (fadeElapsed_ >= fadeDuration_) fading_ = false;
  }
  std::vector<DueEvent> due;
  CollectEvents(current_, due);
  // Cleared before the events go out: a handler may call Play, and the state it enters must stay
  // fresh for its event at time 0 to fire.
  current_.fresh = false;
  WritePose();
  if (!due.empty()) SendEvents(due);  // last: a handler may destroy this animator
}

void Animator::SendEvents(const std::vector<DueEvent>& due) {
  const Handle<Animator> self(this);
  // SetController and Bind change the generation, but Play and CrossFade do not, so events already
  // due are still sent after a handler only switches states.
  const unsigned generation = generation_;
  for (const DueEvent& next : due) {
    // Stop when a handler removed, disabled or re-bound this animator.
    if (!self || !isActiveAndEnabled() || generation_ != generation) return;
    Node& target = node();
    const std::string& function = next.event.functionName;
    // Receivers are gathered as handles before any is called, because a handler may add or remove
    // components of this node while the list would be walked.
    std::vector<Handle<Component>> receivers;
    for (const auto& component : target.components())
      if (component->HasMessageHandler(function)) receivers.emplace_back(component.get());
    if (receivers.empty()) {
      log::Error("animation event {} of clip \"{}\" on '{}': no component handles it", function, next.clip, target.name());
      continue;
    }
    const std::string callback = "animation event " + function;
    for (const Handle<Component>& receiver : receivers) {
      Component* component = receiver.TryGet();
      if (!component) continue;
      // The guard keeps an exception from one handler from stopping the remaining receivers and
      // events.
      World::Guard(callback, component, [&] { component->ReceiveMessage(function, next.event.stringParameter); });
    }
  }
}

// ---------------------------------------------------------------- system

void AnimationSystem::Step(float deltaTime) {
  // By index over the animators there were at the start: events may add or remove some.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The handle is read anew from the vector each time, because adding an animator during a step
    // may reallocate it. Animators added now get their first step in the next frame.
    Animator* animator = animators_[i].TryGet();
    if (!animator || !animator->isActiveAndEnabled()) continue;
    World::Guard("animation", animator, [&] { animator->Step(deltaTime); });
  }
  // Dead handles are removed only after the loop, so indices stay stable while stepping. The order
  // of the others is kept.
  std::erase_if(animators_, [](const Handle<Animator>& animator) { return !animator; });
}

}  // namespace burrow
