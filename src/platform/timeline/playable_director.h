// PlayableDirector: plays a timeline asset on the game clock. Content fields:
//   {"type": "PlayableDirector", "asset": "Timelines/CatchOpening", "playOnAwake": false,
//    "wrapMode": "none" | "hold" | "loop", "unscaledTime": false}
// Directors advance at the animation phase (after the updates, before the late updates), on
// scaled time unless "unscaledTime": a time scale of 0 holds them. A director played during
// a frame starts at time 0 and advances from the next frame; its bindings are resolved, its
// first pose shown and its markers at time 0 fired at the animation phase of the frame it was
// played in, so nodes that the caller creates after Play in the same frame (the player's
// camera) can be bound. A binding that finds no node is an error line and that track is left
// out.
//
// At the end: "none" stops (activation tracks take their post-playback state), "hold" keeps
// the last pose and stays playing, "loop" starts over (markers fire again each round).
// A director whose node is deactivated pauses and goes on when it is active again.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/timeline/timeline_asset.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace burrow::timeline {

enum class WrapMode { None, Hold, Loop };
enum class PlayState { Stopped, Playing, Paused };

class PlayableDirector : public Component {
  BURROW_COMPONENT(PlayableDirector)
 public:
  PlayableDirector() = default;

  void Deserialize(const ContentFields& fields) override;

  // The asset by resource path; loaded (and cached) when first needed. Stops a playing one.
  void SetAsset(std::string path);
  const std::string& assetPath() const { return assetPath_; }
  // The loaded asset, or nullptr when there is none or it failed to load (logged once).
  std::shared_ptr<const TimelineAsset> asset();

  // Plays from the playhead (the start, unless SetTime moved it while stopped), or resumes
  // when paused; nothing when already playing.
  void Play();
  void Pause();
  // Back to the start; activation tracks take their post-playback state.
  void Stop();

  PlayState state() const { return state_; }
  bool playing() const { return state_ == PlayState::Playing; }
  float time() const { return static_cast<float>(time_); }
  // Moves the playhead (clamped to the duration) and shows that pose when playing or paused;
  // markers before the new time count as passed, markers at it fire at the next advance.
  void SetTime(float time);
  float duration();

  bool playOnAwake() const { return playOnAwake_; }
  // Turning it off before the first step also cancels the pending automatic play.
  void SetPlayOnAwake(bool play) {
    playOnAwake_ = play;
    if (!play) pendingAutoPlay_ = false;
  }
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
  bool unscaledTime() const { return unscaledTime_; }
  void SetUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

  // Runs when playback stops on its own at the end (not on Stop()).
  void OnFinished(std::function<void()> callback) { onFinished_ = std::move(callback); }

  // One frame of the director system: `frame` is the frame count, `delta` the scaled and
  // `unscaledDelta` the unscaled frame time.
  void Advance(long frame, float delta, float unscaledDelta);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Bound {
    Handle<Node> node;
    bool activeBefore = false;
  };

  void Bind();
  Handle<Node> Resolve(const std::string& binding, const std::string& what) const;
  // Shows the pose at the playhead; false when that destroyed this director.
  bool Evaluate();
  // Fires the markers not yet fired up to `upTo`; false when a handler stopped, re-played or
  // destroyed this director.
  bool FireMarkers(double upTo);
  // The index of the first marker at or after `time`.
  std::size_t FirstMarkerFrom(double time) const;
  void ApplyPostPlayback(const std::vector<Bound>& bound);

  std::string assetPath_;
  std::shared_ptr<const TimelineAsset> asset_;
  bool assetFailed_ = false;
  bool playOnAwake_ = true;
  bool pendingAutoPlay_ = false;
  bool bound_ = false;  // bindings resolved for this play
  WrapMode wrapMode_ = WrapMode::None;
  bool unscaledTime_ = false;
  PlayState state_ = PlayState::Stopped;
  bool pausedByDisable_ = false;
  double time_ = 0;  // double: a long run of float frame times must land on marker times
  std::size_t nextMarker_ = 0;  // the first marker of the asset's list not yet fired this round
  long playedInFrame_ = -1;
  unsigned playGeneration_ = 0;  // bumped by every Play from stopped and every Stop
  std::function<void()> onFinished_;

  std::vector<Bound> activations_;    // parallel to the asset's activation tracks
  std::vector<Handle<Node>> transforms_;
  std::vector<Handle<Node>> markerTargets_;  // parallel to the asset's markers
};

}  // namespace burrow::timeline
