/*
 * Turns timeline JSON into a TimelineAsset and computes what its tracks show at a given time.
 * ParseTimeline passes each track to the parser for its type, then merges the markers into one
 * sorted list and works out the duration. The parsers refuse malformed values and leave clips and
 * keys in time order, which the sampling methods rely on. Sampling keeps no state between calls,
 * so the playhead may jump in either direction.
 */
#include "platform/timeline/timeline_asset.h"

#include "platform/engine/content.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace burrow::timeline {
namespace {

// A day: far beyond any cut-scene, and still exact to the frame in a float.
constexpr double kLongestTime = 86400;

PostPlayback ParsePostPlayback(const ContentFields& track) {
  const std::string text = track.String("postPlayback", "revert");
  if (text == "revert") return PostPlayback::Revert;
  if (text == "active") return PostPlayback::Active;
  if (text == "inactive") return PostPlayback::Inactive;
  if (text == "leave") return PostPlayback::Leave;
  track.Fail("postPlayback", fmt::format("unknown post-playback state '{}' (revert, active, inactive, leave)", text));
}

// Seconds (the fields refuse numbers beyond a float's range).
float Time(const ContentFields& fields, std::string_view key) {
  // Tested first, so that a forgotten time is an error and not a silent 0.
  if (!fields.Has(key)) fields.Fail(key, "missing");
  const float time = fields.Float(key, 0);
  if (time > kLongestTime) fields.Fail(key, "a time must be a finite number of seconds");
  if (time < 0) fields.Fail(key, "a time must not be negative");
  return time;
}

ActivationTrack ParseActivation(const ContentFields& fields, std::string pointer) {
  ActivationTrack track;
  track.pointer = std::move(pointer);
  track.binding = fields.String("binding");
  track.postPlayback = ParsePostPlayback(fields);
  const auto clips = fields.Objects("clips");
  for (std::size_t i = 0; i < clips.size(); ++i) {
    const ActivationClip clip{Time(clips[i], "start"), Time(clips[i], "end")};
    // A clip from 2 to 2 would cover no time at all. The check runs before the sort, while `i`
    // still matches the clip's place in the file.
    if (clip.end <= clip.start) clips[i].Fail("end", "a clip must end after it starts");
    track.clips.push_back(clip);
  }
  // ActiveAt stops at the first clip that starts too late, which is right only in this order.
  // Overlapping clips are accepted.
  std::sort(track.clips.begin(), track.clips.end(),
            [](const ActivationClip& a, const ActivationClip& b) { return a.start < b.start; });
  return track;
}

TransformTrack ParseTransform(const ContentFields& fields, std::string pointer) {
  TransformTrack track;
  track.pointer = std::move(pointer);
  track.binding = fields.String("binding");
  const std::string space = fields.String("space", "local");
  if (space != "local" && space != "world") fields.Fail("space", fmt::format("unknown space '{}' (local, world)", space));
  track.world = space == "world";
  const std::string interpolation = fields.String("interpolation", "smooth");
  if (interpolation == "linear") track.interpolation = Interpolation::Linear;
  else if (interpolation != "smooth")
    fields.Fail("interpolation", fmt::format("unknown interpolation '{}' (smooth, linear)", interpolation));

  const auto keys = fields.Objects("keys");
  if (keys.empty()) fields.Fail("keys", "a transform track needs at least one key");
  // Below any time that Time accepts, so the first key may sit at 0.
  float last = -1;
  for (const auto& key : keys) {
    const float time = Time(key, "time");
    // Equal times are refused too: 0, 2, 2 fails at the third key. Interpolation divides by the
    // gap between neighbouring keys, which must not be zero.
    if (time <= last) key.Fail("time", "key times must increase");
    last = time;
    if (!key.Has("position") && !key.Has("rotation")) key.Fail("time", "a key needs a position or a rotation");
    // Positions and rotations go into separate lists, so a key that has only one does not
    // interrupt the other. With keys at 0, 1 and 2 and no rotation at 1, the rotation runs
    // straight from 0 to 2.
    if (key.Has("position")) track.positions.push_back({time, key.Vector3("position", {})});
    if (key.Has("rotation")) track.rotations.push_back({time, key.Vector3("rotation", {})});
  }
  return track;
}

SignalTrack ParseSignal(const ContentFields& fields, const std::string& pointer) {
  SignalTrack track;
  track.binding = fields.String("binding");
  const auto markers = fields.Objects("markers");
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const ContentFields& marker = markers[i];
    SignalMarker parsed;
    // Built from the index in the file, such as "/tracks/2/markers/0", because the merged list is
    // sorted and loses that position.
    parsed.pointer = fmt::format("{}/markers/{}", pointer, i);
    parsed.time = Time(marker, "time");
    // Presence decides, not content: a marker with an explicit "" is bound to the director's own
    // node even when its track names another.
    parsed.binding = marker.Has("binding") ? marker.String("binding") : track.binding;
    parsed.method = marker.String("method");
    if (parsed.method.empty()) marker.Fail("method", "a marker needs a method name");
    parsed.argument = marker.String("argument");
    track.markers.push_back(std::move(parsed));
  }
  return track;
}

// Cubic Hermite through the keys; tangents are central differences inside and zero at both
// ends, so a fly-by starts and stops at rest.
Vec3 Smooth(const std::vector<Key<Vec3>>& keys, std::size_t i, float time) {
  // Slope in value per second. For values 0, 4 and 6 at times 0, 1 and 3 the middle key gets (6 -
  // 0) / (3 - 0) = 2.
  auto tangent = [&](std::size_t k) -> Vec3 {
    if (k == 0 || k + 1 >= keys.size()) return Vec3(0);
    return (keys[k + 1].value - keys[k - 1].value) / (keys[k + 1].time - keys[k - 1].time);
  };
  const float h = keys[i + 1].time - keys[i].time;
  const float u = (time - keys[i].time) / h;
  const float u2 = u * u;
  const float u3 = u2 * u;
  // The four weights belong to the start value, start slope, end value and end slope; `h` turns
  // slopes per second into slopes per segment. With only two keys, 0 and 10, both slopes are zero,
  // and a quarter of the way gives 1.5625 where a straight line would give 2.5.
  return (2 * u3 - 3 * u2 + 1) * keys[i].value + (u3 - 2 * u2 + u) * h * tangent(i) +
         (-2 * u3 + 3 * u2) * keys[i + 1].value + (u3 - u2) * h * tangent(i + 1);
}

// The segment [i, i + 1] holding `time`, or the clamped end key as {index, false}.
std::pair<std::size_t, bool> Segment(const std::vector<Key<Vec3>>& keys, float time) {
  // Needs at least one key, which the callers check. These two exits also cover a single key, and
  // they leave only times strictly between the first and last key for the search.
  if (time <= keys.front().time) return {0, false};
  if (time >= keys.back().time) return {keys.size() - 1, false};
  // Finds the first key later than `time`; the one before it opens the segment. With keys at 0, 2
  // and 5, a time of 2 finds index 2 and returns 1, so `i + 1` is always a valid key.
  const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float t, const Key<Vec3>& key) { return t < key.time; });
  return {static_cast<std::size_t>(after - keys.begin()) - 1, true};
}

}  // namespace

bool ActivationTrack::ActiveAt(float time, float duration) const {
  for (const ActivationClip& clip : clips) {
    if (clip.start > time) break;
    // A clip from 0 to 5 is off at 5 in a 6 s timeline, but still on at 5 when the timeline itself
    // ends there.
    if (time < clip.end || (time >= duration && clip.end >= duration)) return true;
  }
  return false;
}

std::optional<Vec3> TransformTrack::PositionAt(float time) const {
  // No value, as opposed to a zero position, tells the director to leave the node's position
  // alone.
  if (positions.empty()) return std::nullopt;
  const auto [i, between] = Segment(positions, time);
  if (!between) return positions[i].value;
  if (interpolation == Interpolation::Smooth) return Smooth(positions, i, time);
  const float u = (time - positions[i].time) / (positions[i + 1].time - positions[i].time);
  return glm::mix(positions[i].value, positions[i + 1].value, u);
}

std::optional<Quat> TransformTrack::RotationAt(float time) const {
  if (rotations.empty()) return std::nullopt;
  const auto [i, between] = Segment(rotations, time);
  if (!between) return EulerToQuat(rotations[i].value);
  // Converted only after the angles are interpolated, so a turn from 0 to 270 degrees passes
  // through 135 at its midpoint.
  if (interpolation == Interpolation::Smooth) return EulerToQuat(Smooth(rotations, i, time));
  const float u = (time - rotations[i].time) / (rotations[i + 1].time - rotations[i].time);
  return Slerp(EulerToQuat(rotations[i].value), EulerToQuat(rotations[i + 1].value), u);
}

TimelineAsset ParseTimeline(std::string path, std::string_view text) {
  const std::string file = path + ".json";
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {  // a parse error, or a number beyond a double
    // Rethrown as ContentError, the type that DirectorSystem::Load catches and logs.
    throw ContentError(file, "", fmt::format("not valid JSON: {}", e.what()));
  }
  if (!root.is_object()) throw ContentError(file, "", "a timeline is a JSON object");
  return ParseTimeline(std::move(path), ContentFields(root, file, ""));
}

TimelineAsset ParseTimeline(std::string path, const ContentFields& root) {
  TimelineAsset asset;
  asset.path = std::move(path);
  // The latest end seen so far; a timeline without tracks keeps 0.
  float end = 0;
  const auto tracks = root.Objects("tracks");
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    const ContentFields& track = tracks[i];
    const std::string pointer = fmt::format("/tracks/{}", i);
    const std::string type = track.String("type");
    if (type == "activation") {
      asset.activations.push_back(ParseActivation(track, pointer));
      for (const auto& clip : asset.activations.back().clips) end = std::max(end, clip.end);
    } else if (type == "transform") {
      asset.transforms.push_back(ParseTransform(track, pointer));
      const auto& parsed = asset.transforms.back();
      if (!parsed.positions.empty()) end = std::max(end, parsed.positions.back().time);
      if (!parsed.rotations.empty()) end = std::max(end, parsed.rotations.back().time);
    } else if (type == "signal") {
      asset.signals.push_back(ParseSignal(track, pointer));
      for (const auto& marker : asset.signals.back().markers) {
        end = std::max(end, marker.time);
        // Copied into the flat list that the director plays from, whichever track the marker came
        // from.
        asset.markers.push_back(marker);
      }
    } else {
      track.Fail("type", fmt::format("unknown track type '{}' (activation, transform, signal)", type));
    }
  }
  // FirstMarkerFrom searches this list by halving and FireMarkers walks it in order, so it must be
  // sorted. The stable sort lets markers with equal times fire in file order.
  std::stable_sort(asset.markers.begin(), asset.markers.end(),
                   [](const SignalMarker& a, const SignalMarker& b) { return a.time < b.time; });
  // A stated duration wins even when it is shorter: with a last marker at 7 and a duration of 6
  // the playhead stops at 6 and that marker is not reached.
  asset.duration = root.Has("duration") ? Time(root, "duration") : end;
  return asset;
}

}  // namespace burrow::timeline
