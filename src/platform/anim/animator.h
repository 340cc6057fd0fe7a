// Animators: a state machine over integer parameters that plays key-framed clips on the
// bones under a node, cross-fades between them and sends timed events by name.
//
// Content:
//   {"type": "Animator", "controller": "Animations/RabbitController",
//    "parameters": {"StateIndex": 0}, "speed": 1}
// "parameters" overrides the controller's defaults for this one animator. The controller
// format is described in controller_asset.h, clips in clip_json.h and clip_gltf.h.
//
// Each frame (FramePhase::Animation, after updates and routines, with the scaled frame time):
//   1. transitions are tested against the parameters: any-state ones first, then the
//      current state's, in file order; the first that holds starts a cross-fade;
//   2. the current state (and a state fading out) advance by dt x animator speed x state
//      speed; a looping clip wraps, a one-shot clip stops at its end and holds its last
//      pose until a transition leaves the state;
//   3. the pose is written to the bones: during a cross-fade the two poses blend (positions
//      and scales linearly, rotations spherically). Properties that some clip of the
//      controller animates but the playing clip does not go back to their rest pose (the
//      local pose the bone had when the animator first bound it);
//   4. the events of the current state's clip that playback passed in this step are sent,
//      in time order, to every component of the animator's node that handles the function
//      name (the string parameter is the message argument). Each fires once per pass: once
//      per loop of a looping clip; an event at the clip's very end fires when a one-shot
//      reaches its end, an event at 0 when the state is entered. A state that is fading out
//      sends no events. A handler that throws is logged as "animation event <name> of ..."
//      and the others go on.
// Parameter changes made during a frame's updates are seen in the same frame's step;
// changes made by event handlers are seen in the next frame.
//
// Clip sharing. The controller asset and its clips' key frames are loaded once and shared
// by every animator that uses them. The event lists are not: each animator gets its own
// copy of every clip (an AnimationClip in its runtimeAnimatorController) when its
// controller is set. An event added at run time through animationClips() therefore reaches
// that one animator only: a second rabbit with the same controller does not get it, and a
// rabbit built for the next match starts again from the asset's own events, so events added
// at each match start never pile up on a shared clip.
#pragma once

#include "platform/anim/animation_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

class Engine;
class Node;
struct AnimatorControllerAsset;

// An animator's own instance of its controller: the shared asset plus its own clips.
class RuntimeAnimatorController {
 public:
  explicit RuntimeAnimatorController(std::shared_ptr<const AnimatorControllerAsset> asset);

  const std::string& name() const;
  // This animator's clips, in the controller's order. Adding events to them affects this
  // animator only.
  std::span<AnimationClip> animationClips() { return clips_; }
  std::span<const AnimationClip> animationClips() const { return clips_; }
  // The first clip of that name, or nullptr.
  AnimationClip* FindClip(std::string_view name);
  // Adds `event` to the first clip of that name; false (and nothing added) when there is none.
  // Call the animator's Rebind afterwards when its bones changed too; events need no rebind.
  bool AddEvent(std::string_view clipName, AnimationEvent event);
  const AnimatorControllerAsset& asset() const { return *asset_; }

 private:
  std::shared_ptr<const AnimatorControllerAsset> asset_;
  std::vector<AnimationClip> clips_;
};

class Animator : public Component {
  BURROW_COMPONENT(Animator)

 public:
  Animator();
  ~Animator() override;

  void Deserialize(const ContentFields& fields) override;

  // Loads the controller through the animation library (raises EngineError or ContentError)
  // and starts its default state. Bones are bound on the next step or Rebind.
  void SetController(std::string_view path);
  void SetController(std::shared_ptr<const AnimatorControllerAsset> asset);
  bool hasController() const { return controller_ != nullptr; }
  // Raises EngineError when the animator has no controller.
  RuntimeAnimatorController& runtimeAnimatorController();
  const RuntimeAnimatorController& runtimeAnimatorController() const;

  // Raise EngineError for a parameter the controller does not have (or no controller).
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Binds the bones again (after the hierarchy under the node changed or clips were
  // edited) and restarts the default state from its beginning. Parameters keep their values.
  void Rebind();

  // Jumps to a state at once, or cross-fades to it over `seconds`. EngineError when no such state.
  void Play(std::string_view state);
  void CrossFade(std::string_view state, float seconds);

  float speed() const { return speed_; }
  void SetSpeed(float speed);  // at least 0

  // The current state (the one being faded to during a cross-fade); "" without controller.
  std::string_view currentStateName() const;
  // Seconds into the current state's clip (wrapped for a loop, held at the end of a one-shot).
  float currentClipTime() const;
  bool isInTransition() const { return fading_; }

  // Advances by `deltaTime` seconds; the animation system calls it each frame.
  void Step(float deltaTime);

 protected:
  void OnEnable() override;

 private:
  struct LocalPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };
  struct Binding {
    std::string bone;
    Handle<Node> node;
    LocalPose rest;
    unsigned mask = 0;  // which of position, rotation, scale some clip animates
  };
  struct Playback {
    int state = -1;
    double previous = 0;  // clip-local seconds, unwrapped for loops
    double elapsed = 0;
    bool fresh = true;  // not stepped since the state was entered
  };
  struct DueEvent {
    AnimationEvent event;
    std::string clip;
  };

  int ParameterIndex(std::string_view name) const;
  int StateIndex(std::string_view name) const;
  void Bind();
  void Enter(int state, float fadeSeconds);
  void EvaluateTransitions();
  bool Finished(const Playback& playback) const;
  void Advance(Playback& playback, double seconds) const;
  void CollectEvents(const Playback& playback, std::vector<DueEvent>& due) const;
  void SampleState(const Playback& playback, std::vector<LocalPose>& pose) const;
  void WritePose();
  void SendEvents(const std::vector<DueEvent>& due);

  std::unique_ptr<RuntimeAnimatorController> controller_;
  std::vector<int> parameters_;
  std::vector<std::pair<std::string, int>> parameterOverrides_;
  float speed_ = 1;

  Playback current_;
  Playback source_;
  bool fading_ = false;
  bool sourceIsSnapshot_ = false;
  double fadeElapsed_ = 0;
  double fadeDuration_ = 0;

  bool bound_ = false;
  unsigned generation_ = 0;  // bumped when the controller or the binding changes
  std::vector<Binding> bindings_;
  std::vector<std::vector<int>> clipChannels_;  // per clip, per curve: binding index or -1
  std::vector<LocalPose> pose_;
  std::vector<LocalPose> sourcePose_;
  std::vector<LocalPose> snapshot_;
  bool registered_ = false;
};

// Steps every animator once per frame, in the order they were first enabled.
class AnimationSystem {
 public:
  void Add(Animator& animator) { animators_.emplace_back(&animator); }
  void Step(float deltaTime);
  std::size_t size() const { return animators_.size(); }

 private:
  std::vector<Handle<Animator>> animators_;
};

}  // namespace burrow
