// A timeline asset: tracks that a director plays against a clock. Loaded from JSON by path
// ("Timelines/CatchOpening" is <content>/Timelines/CatchOpening.json):
//
//   {"duration": 6,                       (optional: the end of the last clip, key or marker)
//    "tracks": [
//      {"type": "activation", "binding": "Canvas/StartTimer",
//       "clips": [{"start": 0, "end": 5}], "postPlayback": "inactive"},
//      {"type": "transform", "binding": "MainCharCamera", "space": "world",
//       "interpolation": "smooth",
//       "keys": [{"time": 0, "position": [0, 6, -8], "rotation": [30, 0, 0]}, ...]},
//      {"type": "signal", "binding": "TimeLine",
//       "markers": [{"time": 5, "method": "BattleTimerOverCallBack", "argument": ""}]}]}
//
// A binding names a node: "" is the director's own node, "A/B/C" is a path from a scene root
// along child names, and a bare name is the one node of that name in the director's scene
// (inactive nodes included: activation tracks bind nodes that start hidden).
// Activation clips are spans [start, end) in which the bound node is active. postPlayback is
// what the node becomes when the director stops: "revert" (the state before playing, the
// default), "active", "inactive" or "leave". Transform keys carry a position, a rotation in
// Euler degrees, or both; "smooth" interpolation is a cubic through the keys that starts and
// ends at rest (Euler angles are interpolated as authored, so 350 to 370 turns 20 degrees);
// "linear" lerps positions and slerps rotations. A marker sends its by-name message to the
// track's node (or its own "binding") when the playhead reaches its time.
#pragma once

#include "platform/engine/math.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {
class ContentFields;
class Resources;
}  // namespace burrow

namespace burrow::timeline {

enum class PostPlayback { Revert, Active, Inactive, Leave };
enum class Interpolation { Smooth, Linear };

struct ActivationClip {
  float start = 0;
  float end = 0;
};

struct ActivationTrack {
  std::string pointer;  // where it sits in its file, for error lines
  std::string binding;
  std::vector<ActivationClip> clips;  // by start time
  PostPlayback postPlayback = PostPlayback::Revert;

  // Whether the node is active at `time`. At the timeline's end (where a held playhead
  // stays) a clip that runs to the end is still on.
  bool ActiveAt(float time, float duration) const;
};

template <class T>
struct Key {
  float time = 0;
  T value{};
};

struct TransformTrack {
  std::string pointer;
  std::string binding;
  bool world = false;
  Interpolation interpolation = Interpolation::Smooth;
  std::vector<Key<Vec3>> positions;  // by time, strictly increasing
  std::vector<Key<Vec3>> rotations;  // Euler degrees as authored

  std::optional<Vec3> PositionAt(float time) const;
  std::optional<Quat> RotationAt(float time) const;
};

struct SignalMarker {
  std::string pointer;
  float time = 0;
  std::string binding;  // the track's unless the marker names its own
  std::string method;
  std::string argument;
};

struct SignalTrack {
  std::string binding;
  std::vector<SignalMarker> markers;
};

struct TimelineAsset {
  std::string path;
  float duration = 0;
  std::vector<ActivationTrack> activations;
  std::vector<TransformTrack> transforms;
  std::vector<SignalTrack> signals;
  // Every marker of every signal track, by time (ties in track order).
  std::vector<SignalMarker> markers;
};

// Parses an asset; raises ContentError naming the file and the JSON pointer.
TimelineAsset ParseTimeline(std::string path, std::string_view text);
TimelineAsset ParseTimeline(std::string path, const ContentFields& root);

}  // namespace burrow::timeline
