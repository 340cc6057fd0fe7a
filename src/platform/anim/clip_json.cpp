/*
 * Builds clip data from JSON and refuses a document at its first fault, so a caller gets a
 * complete, checked clip or a ContentError. ParseAnimJson turns text into a JSON object; ParseClip
 * then walks such an object, sending each track of a bone curve through ParseKeys and the event
 * list through ParseEvents. The steps in ParseClip depend on each other: the curves give the
 * default length, and the length bounds the events.
 */
#include "platform/anim/clip_json.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace burrow {
namespace {

using json = nlohmann::json;

// Makes a misspelt key an error instead of a setting that silently has no effect. A value that
// isn't an object passes here untouched.
void RejectUnknownKeys(const ContentFields& fields, const std::set<std::string, std::less<>>& known, std::string_view what) {
  if (!fields.raw().is_object()) return;
  for (const auto& [key, _] : fields.raw().items())
    if (!known.contains(key)) fields.Fail(key, fmt::format("unknown {} field \"{}\"", what, key));
}

float FiniteNumber(const json& value, const ContentFields& fields, const std::string& pointer) {
  if (!value.is_number()) throw ContentError(fields.file(), pointer, "expected a number");
  const double number = value.get<double>();
  // The bound lies just under the largest float (about 3.4e38), so the narrowing cast below can't
  // produce infinity.
  if (!std::isfinite(number) || std::abs(number) > 3.0e38) throw ContentError(fields.file(), pointer, "number out of range");
  return static_cast<float>(number);
}

Interpolation ParseInterpolation(const ContentFields& fields) {
  const std::string mode = fields.String("interpolation", "linear");
  if (mode == "linear") return Interpolation::Linear;
  if (mode == "step") return Interpolation::Step;
  if (mode == "cubic") return Interpolation::CubicSpline;
  fields.Fail("interpolation", fmt::format("unknown interpolation \"{}\" (linear, step or cubic)", mode));
}

enum class Kind { Vector, Quaternion, Euler };

// V and kind must agree: Vec3 goes with Vector, Quat with Quaternion or Euler. The keys returned
// hold at least one time, times that never decrease, and one value per time, or three for cubic.
template <class V>
Keyframes<V> ParseKeys(const ContentFields& fields, Kind kind) {
  static const std::set<std::string, std::less<>> kKeys = {"times", "values", "interpolation"};
  RejectUnknownKeys(fields, kKeys, "curve");
  Keyframes<V> keys;
  keys.interpolation = ParseInterpolation(fields);
  if (!fields.Has("times") || !fields.Has("values")) fields.Fail("times", "a curve needs \"times\" and \"values\"");
  const json& times = fields.raw()["times"];
  const json& values = fields.raw()["values"];
  if (!times.is_array() || times.empty()) fields.Fail("times", "expected a non-empty array of seconds");
  if (!values.is_array()) fields.Fail("values", "expected an array of values");
  for (std::size_t i = 0; i < times.size(); ++i) {
    const std::string pointer = fmt::format("{}/{}", fields.PointerTo("times"), i);
    const float t = FiniteNumber(times[i], fields, pointer);
    if (t < 0) throw ContentError(fields.file(), pointer, "key times start at 0");
    // Equal neighbours are allowed, so [0, 0.5, 0.5, 1] passes and can describe a jump at 0.5.
    if (!keys.times.empty() && t < keys.times.back()) throw ContentError(fields.file(), pointer, "key times must not decrease");
    keys.times.push_back(t);
  }
  // Two cubic keys therefore need six values, where two linear or step keys need two.
  const std::size_t perKey = keys.interpolation == Interpolation::CubicSpline ? 3 : 1;
  if (values.size() != times.size() * perKey)
    fields.Fail("values", fmt::format("expected {} values for {} keys", times.size() * perKey, times.size()));
  const std::size_t width = kind == Kind::Quaternion ? 4 : 3;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string pointer = fmt::format("{}/{}", fields.PointerTo("values"), i);
    const json& value = values[i];
    if (!value.is_array() || value.size() != width)
      throw ContentError(fields.file(), pointer, kind == Kind::Quaternion ? "expected [x, y, z, w]" : "expected [x, y, z]");
    float n[4] = {0, 0, 0, 0};
    for (std::size_t c = 0; c < width; ++c) n[c] = FiniteNumber(value[c], fields, fmt::format("{}/{}", pointer, c));
    if constexpr (std::is_same_v<V, Quat>) {
      // The quaternion constructor takes w first while the file stores it last, hence n[3] in
      // front.
      Quat q = kind == Kind::Euler ? EulerToQuat(Vec3(n[0], n[1], n[2])) : Quat(n[3], n[0], n[1], n[2]);
      // With cubic keys the values run in-tangent, value, out-tangent, so only indices 1, 4, 7 and
      // so on are rotations. Tangents are rates of change: they may be zero, and scaling them to
      // unit length would alter the curve. With one value per key nothing is a tangent.
      const bool tangent = perKey == 3 && i % 3 != 1;
      if (!tangent) {
        if (glm::length(q) < 1e-6f) throw ContentError(fields.file(), pointer, "a rotation key must not be zero");
        q = glm::normalize(q);
      }
      keys.values.push_back(q);
    } else {
      keys.values.emplace_back(n[0], n[1], n[2]);
    }
  }
  return keys;
}

// The last time is also the largest, and back() has an element to return, because ParseKeys
// refuses empty and decreasing times. A curve without tracks gives 0.
float LastKey(const BoneCurve& curve) {
  float last = 0;
  if (curve.position) last = std::max(last, curve.position->times.back());
  if (curve.rotation) last = std::max(last, curve.rotation->times.back());
  if (curve.scale) last = std::max(last, curve.scale->times.back());
  return last;
}

}  // namespace

json ParseAnimJson(const std::string& file, std::string_view text) {
  json document;
  // parse_error derives from json::exception, so its handler has to come first for the byte
  // position to be reported.
  try {
    document = json::parse(text);
  } catch (const json::parse_error& e) {
    throw ContentError(file, "", fmt::format("invalid JSON at byte {}", e.byte));
  } catch (const json::exception& e) {
    // Numbers too large for any type arrive as out_of_range.
    throw ContentError(file, "", fmt::format("invalid JSON: {}", e.what()));
  }
  if (!document.is_object()) throw ContentError(file, "", "expected a JSON object");
  return document;
}

// Checks only that times aren't negative. The upper bound depends on the clip's length, so the
// callers compare against it.
std::vector<AnimationEvent> ParseEvents(const ContentFields& fields) {
  static const std::set<std::string, std::less<>> kKeys = {"time", "function", "string"};
  std::vector<AnimationEvent> events;
  for (const ContentFields& entry : fields.Objects("events")) {
    RejectUnknownKeys(entry, kKeys, "event");
    AnimationEvent event;
    event.functionName = entry.String("function");
    if (event.functionName.empty()) entry.Fail("function", "an event needs a \"function\" name");
    if (!entry.Has("time")) entry.Fail("time", "an event needs a \"time\"");
    event.time = FiniteNumber(entry.raw()["time"], entry, entry.PointerTo("time"));
    if (event.time < 0) entry.Fail("time", "event times start at 0");
    event.stringParameter = entry.String("string");
    events.push_back(std::move(event));
  }
  return events;
}

ClipData ParseClip(const ContentFields& fields, std::string_view fallbackName) {
  static const std::set<std::string, std::less<>> kClipKeys = {"name", "length", "loop", "curves", "events"};
  static const std::set<std::string, std::less<>> kCurveKeys = {"bone", "position", "rotation", "euler", "scale"};
  RejectUnknownKeys(fields, kClipKeys, "clip");
  ClipData clip;
  // The fallback applies when "name" is absent; if it is empty too, the clip is refused.
  clip.name = fields.String("name", fallbackName);
  if (clip.name.empty()) fields.Fail("name", "a clip needs a name");
  clip.loop = fields.Bool("loop", false);
  float lastKey = 0;
  for (const ContentFields& entry : fields.Objects("curves")) {
    RejectUnknownKeys(entry, kCurveKeys, "bone curve");
    if (!entry.Has("bone")) entry.Fail("bone", "a curve needs a \"bone\" name (\"\" for the animated node itself)");
    BoneCurve curve;
    curve.bone = entry.String("bone");
    // Both forms fill the same rotation track, so one would overwrite the other.
    if (entry.Has("rotation") && entry.Has("euler")) entry.Fail("euler", "give \"rotation\" or \"euler\", not both");
    if (entry.Has("position")) curve.position = ParseKeys<Vec3>(entry.Object("position"), Kind::Vector);
    if (entry.Has("rotation")) curve.rotation = ParseKeys<Quat>(entry.Object("rotation"), Kind::Quaternion);
    if (entry.Has("euler")) curve.rotation = ParseKeys<Quat>(entry.Object("euler"), Kind::Euler);
    if (entry.Has("scale")) curve.scale = ParseKeys<Vec3>(entry.Object("scale"), Kind::Vector);
    lastKey = std::max(lastKey, LastKey(curve));
    clip.curves.push_back(std::move(curve));
  }
  // A given "length" replaces the last key's time in either direction: with keys up to 0.5, a
  // length of 0.3 gives 0.3 and a length of 2 gives 2.
  clip.length = lastKey;
  if (fields.Has("length")) {
    clip.length = FiniteNumber(fields.raw()["length"], fields, fields.PointerTo("length"));
    if (clip.length < 0) fields.Fail("length", "a clip's length is at least 0");
  }
  clip.events = ParseEvents(fields);
  // Done on the list as parsed, so that i is the event's index in the file and the error points at
  // the right entry. An event exactly at the end is accepted.
  for (std::size_t i = 0; i < clip.events.size(); ++i)
    if (clip.events[i].time > clip.length)
      throw ContentError(fields.file(), fmt::format("{}/{}/time", fields.PointerTo("events"), i),
                         fmt::format("event time is past the clip's end ({} s)", clip.length));
  NormaliseEvents(clip.events, clip.length);
  return clip;
}

}  // namespace burrow
