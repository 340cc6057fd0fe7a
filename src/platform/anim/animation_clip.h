// Animation clips: key-framed local transforms of named nodes (bones) and timed events.
//
// ClipData is the loaded asset, immutable and shared by every animator that plays it.
// AnimationClip is one animator's copy of a clip: it shares the curves but owns its event
// list, so events added at run time belong to that one animator (see animator.h).
#pragma once

#include "platform/engine/math.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace burrow {

// A by-name message sent to the components of the animator's node when playback passes
// `time` (seconds from the start of the clip).
struct AnimationEvent {
  std::string functionName;
  float time = 0;
  std::string stringParameter;  // passed as the message argument; empty for none
};

enum class Interpolation { Step, Linear, CubicSpline };

// One animated property over time. For CubicSpline, `values` holds three entries per key
// (in-tangent, value, out-tangent), as glTF stores them.
template <class V>
struct Keyframes {
  std::vector<float> times;  // ascending
  std::vector<V> values;
  Interpolation interpolation = Interpolation::Linear;

  // The value at `time`; clamps to the first and last key outside their range.
  V Sample(float time) const;
};

extern template struct Keyframes<Vec3>;
extern template struct Keyframes<Quat>;

// The curves of one bone. A bone is named as a descendant of the animator's node: a plain
// name is the first descendant of that name (depth first), "A/B" a path of child names,
// "" the animator's node itself.
struct BoneCurve {
  std::string bone;
  std::optional<Keyframes<Vec3>> position;
  std::optional<Keyframes<Quat>> rotation;
  std::optional<Keyframes<Vec3>> scale;
};

struct ClipData {
  std::string name;
  float length = 0;  // seconds; 0 for a single pose
  bool loop = false;
  std::vector<BoneCurve> curves;
  std::vector<AnimationEvent> events;  // sorted by time
};

class AnimationClip {
 public:
  explicit AnimationClip(std::shared_ptr<const ClipData> data);

  const std::string& name() const { return data_->name; }
  float length() const { return data_->length; }
  bool isLooping() const { return data_->loop; }
  const std::vector<AnimationEvent>& events() const { return events_; }
  const ClipData& data() const { return *data_; }

  // Adds an event, kept in time order (events at the same time fire in the order added).
  // A time past the clip's end is moved to the end, so the event still fires there;
  // a negative or non-finite time raises EngineError.
  void AddEvent(AnimationEvent event);
  // Back to the asset's own events.
  void ResetEvents();

 private:
  std::shared_ptr<const ClipData> data_;
  std::vector<AnimationEvent> events_;
};

// Sorts events by time, keeping the order of equal times; clamps them into [0, length].
void NormaliseEvents(std::vector<AnimationEvent>& events, float length);

}  // namespace burrow
