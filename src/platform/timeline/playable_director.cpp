/*
 * Plays one timeline by moving a playhead, posing the bound nodes and sending the markers that
 * have come due. Bind turns the asset's binding strings into node handles, kept in vectors whose
 * indices match the asset's lists; Advance then runs Evaluate and FireMarkers and deals with the
 * end. Activating a node or sending a message can call back into the director, so both of those
 * methods compare a handle to themselves and playGeneration_ afterwards and give up if either
 * changed. Stop clears the bindings before it applies the post-playback states.
 */
#include "platform/timeline/playable_director.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/timeline/director_system.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace burrow::timeline {
namespace {

// Frame times are floats; a marker or end this close to the playhead counts as reached.
constexpr double kTolerance = 1e-6;

WrapMode ParseWrapMode(const ContentFields& fields) {
  const std::string text = fields.String("wrapMode", "none");
  if (text == "none") return WrapMode::None;
  if (text == "hold") return WrapMode::Hold;
  if (text == "loop") return WrapMode::Loop;
  fields.Fail("wrapMode", fmt::format("unknown wrap mode '{}' (none, hold, loop)", text));
}

// Empty parts are kept: "A/B" gives "A" and "B", while "/A" gives "" and "A". For the last part
// `slash` is npos, and substr cuts the oversized length at the end of the string.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t slash = path.find('/', begin);
    parts.push_back(path.substr(begin, slash - begin));
    if (slash == std::string::npos) return parts;
    begin = slash + 1;
  }
}

// The director's own scene first, then the others (the persistent one among them).
std::vector<const Scene*> SearchOrder(const Node& self) {
  std::vector<const Scene*> order;
  if (self.scene()) order.push_back(self.scene());
  for (const auto& scene : self.world().scenes())
    if (scene.get() != self.scene()) order.push_back(scene.get());
  return order;
}

}  // namespace

void PlayableDirector::Deserialize(const ContentFields& fields) {
  if (fields.Has("asset")) SetAsset(fields.String("asset"));
  // A field that is absent keeps the member's current value, here and below.
  playOnAwake_ = fields.Bool("playOnAwake", playOnAwake_);
  wrapMode_ = fields.Has("wrapMode") ? ParseWrapMode(fields) : wrapMode_;
  unscaledTime_ = fields.Bool("unscaledTime", unscaledTime_);
}

void PlayableDirector::Awake() {
  DirectorSystem::Of(Engine::Current()).Add(*this);
  // Played at the first step rather than here, so that every node of the scene being
  // attached is in place when the bindings are resolved.
  pendingAutoPlay_ = playOnAwake_;
}

void PlayableDirector::OnEnable() {
  // Undoes only a pause made by OnDisable. After an explicit Pause the flag is false, and
  // OnDisable leaves it so because the state is no longer Playing; such a director stays paused
  // when its node returns.
  if (pausedByDisable_ && state_ == PlayState::Paused) state_ = PlayState::Playing;
  pausedByDisable_ = false;
}

void PlayableDirector::OnDisable() {
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  pausedByDisable_ = true;
}

void PlayableDirector::SetAsset(std::string path) {
  // Must come before asset_ is released: ApplyPostPlayback reads the post-playback modes from it.
  Stop();
  assetPath_ = std::move(path);
  asset_.reset();
  assetFailed_ = false;
  // Stop returns early when already stopped, so a playhead that SetTime moved in that state is
  // reset here.
  time_ = 0;
}

std::shared_ptr<const TimelineAsset> PlayableDirector::asset() {
  if (!asset_ && !assetFailed_ && !assetPath_.empty()) {
    asset_ = DirectorSystem::Of(Engine::Current()).Load(assetPath_);
    // Remembers the failure, so that later calls neither read the file nor log again until
    // SetAsset clears the flag.
    assetFailed_ = !asset_;
  }
  return asset_;
}

float PlayableDirector::duration() {
  const auto loaded = asset();
  return loaded ? loaded->duration : 0.0f;
}

void PlayableDirector::Play() {
  pendingAutoPlay_ = false;
  if (state_ == PlayState::Playing) return;
  // Resuming keeps the playhead, the bindings and the generation, so an Evaluate or FireMarkers
  // further up the stack may carry on.
  if (state_ == PlayState::Paused) {
    state_ = PlayState::Playing;
    pausedByDisable_ = false;
    return;
  }
  if (!asset()) {
    log::Error("PlayableDirector on '{}' has no timeline to play{}", node().name(),
               assetPath_.empty() ? "" : fmt::format(" (\"{}\")", assetPath_));
    return;
  }
  ++playGeneration_;
  state_ = PlayState::Playing;
  bound_ = false;  // at the next step: what the caller builds after Play this frame is bound too
  time_ = std::clamp(time_, 0.0, static_cast<double>(asset_->duration));
  // Markers before the starting time count as passed: starting at 3 s skips one at 2 s.
  nextMarker_ = FirstMarkerFrom(time_);
  // Lets Advance recognise the frame of the Play call and leave that frame's delta out.
  playedInFrame_ = Engine::Current().time().frameCount();
}

void PlayableDirector::Pause() {
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  pausedByDisable_ = false;
}

void PlayableDirector::Stop() {
  pendingAutoPlay_ = false;
  if (state_ == PlayState::Stopped) return;
  // Tells an Evaluate or FireMarkers that is still running further up the stack that its play is
  // over.
  ++playGeneration_;
  state_ = PlayState::Stopped;
  time_ = 0;
  pausedByDisable_ = false;
  // Cleared before the nodes change state: their wake-ups may play this director again.
  const std::vector<Bound> bound = std::move(activations_);
  bound_ = false;
  activations_.clear();
  transforms_.clear();
  markerTargets_.clear();
  // Comes last because a node's reaction may destroy this director, after which no member may be
  // touched.
  ApplyPostPlayback(bound);
}

void PlayableDirector::SetTime(float time) {
  // A NaN or infinite time becomes 0. On a 6 s timeline 9 becomes 6; with no asset the duration is
  // 0, and so is the result.
  time_ = std::clamp(std::isfinite(time) ? static_cast<double>(time) : 0.0, 0.0, static_cast<double>(duration()));
  if (state_ == PlayState::Stopped || !asset_) return;
  // Moving backwards makes the markers from the new time onwards due again.
  nextMarker_ = FirstMarkerFrom(time_);
  if (!bound_) Bind();
  Evaluate();
}

void PlayableDirector::Advance(long frame, float delta, float unscaledDelta) {
  // A director given no asset has nothing to play on its own; that is no error.
  if (pendingAutoPlay_ && !assetPath_.empty()) Play();
  pendingAutoPlay_ = false;
  if (state_ != PlayState::Playing || !asset_) return;
  // Binding waits until here and precedes the first pose, so the activation states it saves are
  // those from before the timeline touched anything.
  if (!bound_) Bind();
  const Handle<PlayableDirector> self(this);
  const unsigned generation = playGeneration_;
  // Played in frame 100, the step of frame 100 still shows the starting time; frame 101 is the
  // first to add its delta.
  if (playedInFrame_ != frame) time_ += unscaledTime_ ? unscaledDelta : delta;
  const double end = asset_->duration;
  if (time_ + kTolerance < end) {
    // The pose goes first, so a marker can reach a node that an activation track has just switched
    // on. If Evaluate returns false, this play is over or the director is gone.
    if (Evaluate()) FireMarkers(time_);
    return;
  }
  // With an end of 6, a playhead at 6.25 leaves 0.25 for the next round. One that is within the
  // tolerance just below the end would give a negative value, hence the max.
  const double overshoot = std::max(0.0, time_ - end);
  time_ = end;
  // The end pose and the last markers are dealt with before any wrapping. A handler that pauses
  // here also ends the step; after resuming, the next Advance reaches the end again and wraps
  // then.
  if (!Evaluate() || !FireMarkers(end)) return;
  switch (wrapMode_) {
    case WrapMode::Hold:
      // The state stays Playing, so each later frame adds its delta and is set back to the end.
      // nextMarker_ has moved on, so no marker repeats.
      return;
    case WrapMode::Loop:
      if (end > 0) {
        // fmod copes with a frame longer than a whole round: an overshoot of 13 on a 6 s timeline
        // continues at 1. The markers from 0 to that time then fire, those of the skipped rounds
        // do not.
        time_ = std::fmod(overshoot, end);
        nextMarker_ = 0;
        if (Evaluate()) FireMarkers(time_);
        return;
      }
      [[fallthrough]];  // a timeline without length cannot loop
    case WrapMode::None:
      break;
  }
  Stop();
  // Only when Stop's post-playback left this director alive and nobody played it again.
  if (self && generation + 1 == playGeneration_ && onFinished_) {
    // Called through a copy, because the callback may replace onFinished_ or destroy the director
    // while it runs.
    std::function<void()> finished = onFinished_;
    finished();
  }
}

void PlayableDirector::Bind() {
  bound_ = true;
  activations_.clear();
  transforms_.clear();
  markerTargets_.clear();
  for (std::size_t i = 0; i < asset_->activations.size(); ++i) {
    // An unresolved binding still adds an entry with an empty handle, which keeps the indices in
    // step with the asset's tracks.
    Bound bound{Resolve(asset_->activations[i].binding, asset_->activations[i].pointer), false};
    // Saved for every track before Evaluate changes a node, so two tracks on one node both
    // remember its state from before the play.
    if (bound.node) bound.activeBefore = bound.node->activeSelf();
    activations_.push_back(std::move(bound));
  }
  for (std::size_t i = 0; i < asset_->transforms.size(); ++i)
    transforms_.push_back(Resolve(asset_->transforms[i].binding, asset_->transforms[i].pointer));
  for (const SignalMarker& marker : asset_->markers)
    markerTargets_.push_back(Resolve(marker.binding, fmt::format("{} ({} at {} s)", marker.pointer, marker.method, marker.time)));
}

// Looks in the director's own scene first. For a path the first complete match wins; a bare name
// must be unique within the first scene that contains it.
Handle<Node> PlayableDirector::Resolve(const std::string& binding, const std::string& what) const {
  Node& self = node();
  if (binding.empty()) return Handle<Node>(&self);
  const auto scenes = SearchOrder(self);

  if (binding.find('/') != std::string::npos) {
    const auto parts = SplitPath(binding);
    for (const Scene* scene : scenes)
      for (Node* root : scene->roots()) {
        if (root->name() != parts.front()) continue;
        Handle<Node> at(root);
        // A missing child empties the handle and ends the walk; the search then goes on with the
        // next root of the same name.
        for (std::size_t i = 1; at && i < parts.size(); ++i) at = at->FindChild(parts[i]);
        if (at) return at;
      }
    log::Error("timeline \"{}\": {} binds \"{}\", which is no node", assetPath_, what, binding);
    return {};
  }

  for (const Scene* scene : scenes) {
    std::vector<Node*> found;
    for (Node* root : scene->roots()) {
      if (root->name() == binding) found.push_back(root);
      root->ForEachDescendant([&](Node& node) {
        if (node.name() == binding) found.push_back(&node);
      });
    }
    if (found.size() == 1) return Handle<Node>(found.front());
    // Ambiguity ends the search, even if a later scene has exactly one such node. A single match
    // in an earlier scene likewise hides namesakes in later ones.
    if (found.size() > 1) {
      log::Error("timeline \"{}\": {} binds \"{}\", which names {} nodes", assetPath_, what, binding, found.size());
      return {};
    }
  }
  log::Error("timeline \"{}\": {} binds \"{}\", which is no node", assetPath_, what, binding);
  return {};
}

bool PlayableDirector::Evaluate() {
  const Handle<PlayableDirector> self(this);
  const unsigned generation = playGeneration_;
  const float end = asset_->duration;
  for (std::size_t i = 0; i < activations_.size(); ++i) {
    Node* target = activations_[i].node.TryGet();
    if (!target) continue;
    const bool active = asset_->activations[i].ActiveAt(static_cast<float>(time_), end);
    // SetActive is called only on a change, so a node already in the right state is left alone.
    if (target->activeSelf() == active) continue;
    // Activation wakes and disables components, which may reach back into this director.
    target->SetActive(active);
    // After a Stop the vectors this loop indexes have been cleared, and after destruction they no
    // longer exist.
    if (!self || generation != playGeneration_) return false;
  }
  for (std::size_t i = 0; i < transforms_.size(); ++i) {
    Node* target = transforms_[i].TryGet();
    if (!target) continue;
    const TransformTrack& track = asset_->transforms[i];
    const auto position = track.PositionAt(static_cast<float>(time_));
    const auto rotation = track.RotationAt(static_cast<float>(time_));
    Transform& transform = target->transform();
    if (track.world) {
      // A track without positions or without rotations yields no value for that part, which leaves
      // it as the node has it.
      if (position) transform.SetPosition(*position);
      if (rotation) transform.SetRotation(*rotation);
    } else {
      if (position) transform.SetLocalPosition(*position);
      if (rotation) transform.SetLocalRotation(*rotation);
    }
  }
  return true;
}

// Needs the markers sorted by time. With markers at 4, 5 and 6, a time of 5 gives index 1; the
// tolerance keeps the marker at 5 even if the playhead is a rounding error past it.
std::size_t PlayableDirector::FirstMarkerFrom(double time) const {
  const auto& markers = asset_->markers;
  const auto first = std::lower_bound(markers.begin(), markers.end(), time - kTolerance,
                                      [](const SignalMarker& m, double t) { return m.time < t; });
  return static_cast<std::size_t>(first - markers.begin());
}

bool PlayableDirector::FireMarkers(double upTo) {
  const Handle<PlayableDirector> self(this);
  const unsigned generation = playGeneration_;
  const std::shared_ptr<const TimelineAsset> playing = asset_;  // a handler may change the asset
  // The state is tested on every turn, so a handler that pauses leaves the remaining markers for
  // after the resume.
  while (state_ == PlayState::Playing && nextMarker_ < playing->markers.size() &&
         playing->markers[nextMarker_].time <= upTo + kTolerance) {
    // Moved on before the message is sent: a handler that calls SetTime sets nextMarker_ itself,
    // and that choice must not be overwritten.
    const std::size_t index = nextMarker_++;
    const SignalMarker& marker = playing->markers[index];
    Node* target = index < markerTargets_.size() ? markerTargets_[index].TryGet() : nullptr;
    if (!target) continue;  // unbound (logged when binding) or destroyed since
    if (!target->activeInHierarchy()) {
      log::Error("timeline \"{}\": {} ({} at {} s): node '{}' is inactive", assetPath_, marker.pointer, marker.method,
                 marker.time, target->name());
    } else if (target->SendMessage(marker.method, marker.argument) == 0) {
      log::Error("timeline \"{}\": {} ({} at {} s): no component of '{}' handles it", assetPath_, marker.pointer,
                 marker.method, marker.time, target->name());
    }
    if (!self || generation != playGeneration_) return false;
  }
  return state_ == PlayState::Playing;
}

void PlayableDirector::ApplyPostPlayback(const std::vector<Bound>& bound) {
  // Holds the asset while nodes react, since one of them may call SetAsset on this director.
  const std::shared_ptr<const TimelineAsset> played = asset_;
  if (!played) return;
  const Handle<PlayableDirector> self(this);
  for (std::size_t i = 0; i < bound.size() && i < played->activations.size(); ++i) {
    Node* target = bound[i].node.TryGet();
    if (!target) continue;
    switch (played->activations[i].postPlayback) {
      case PostPlayback::Revert:
        target->SetActive(bound[i].activeBefore);
        break;
      case PostPlayback::Active:
        target->SetActive(true);
        break;
      case PostPlayback::Inactive:
        target->SetActive(false);
        break;
      case PostPlayback::Leave:
        break;
    }
    if (!self) return;
  }
}

}  // namespace burrow::timeline
