#include "platform/anim/animation_clip.h"

#include "platform/engine/error.h"

#include <algorithm>
#include <cmath>

namespace burrow {
namespace {

Vec3 Blend(const Vec3& a, const Vec3& b, float s) { return a + (b - a) * s; }
Quat Blend(const Quat& a, const Quat& b, float s) { return Slerp(a, b, s); }

Vec3 Finish(const Vec3& v) { return v; }
Quat Finish(const Quat& q) {
  const float length = glm::length(q);
  return length > 1e-12f ? q / length : Quat(1, 0, 0, 0);
}

// Key value `i` of a curve, skipping the tangents of a cubic spline.
template <class V>
const V& KeyValue(const Keyframes<V>& keys, std::size_t i) {
  return keys.interpolation == Interpolation::CubicSpline ? keys.values[i * 3 + 1] : keys.values[i];
}

}  // namespace

template <class V>
V Keyframes<V>::Sample(float time) const {
  const std::size_t count = times.size();
  // Loaders check their curves; a curve built by hand with too few values samples as zero.
  if (count == 0 || values.size() < count * (interpolation == Interpolation::CubicSpline ? 3 : 1)) return V();
  if (!(time > times.front())) return KeyValue(*this, 0);  // NaN lands here too
  if (time >= times.back()) return KeyValue(*this, count - 1);
  // First key after `time`; with sorted times it is neither the first nor past the last.
  const std::size_t found = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  const std::size_t next = std::clamp<std::size_t>(found, 1, count - 1);
  const std::size_t prev = next - 1;
  const float span = times[next] - times[prev];
  const float s = span > 0 ? (time - times[prev]) / span : 1.0f;
  switch (interpolation) {
    case Interpolation::Step:
      return values[prev];
    case Interpolation::Linear:
      return Blend(values[prev], values[next], s);
    case Interpolation::CubicSpline: {
      // Hermite spline with the tangents glTF stores beside each value.
      const float s2 = s * s;
      const float s3 = s2 * s;
      const V& p0 = values[prev * 3 + 1];
      const V& m0 = values[prev * 3 + 2];
      const V& p1 = values[next * 3 + 1];
      const V& m1 = values[next * 3];
      return Finish(p0 * (2 * s3 - 3 * s2 + 1) + m0 * (span * (s3 - 2 * s2 + s)) + p1 * (-2 * s3 + 3 * s2) +
                    m1 * (span * (s3 - s2)));
    }
  }
  return KeyValue(*this, prev);
}

template struct Keyframes<Vec3>;
template struct Keyframes<Quat>;

void NormaliseEvents(std::vector<AnimationEvent>& events, float length) {
  for (AnimationEvent& event : events) event.time = std::clamp(event.time, 0.0f, std::max(length, 0.0f));
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

AnimationClip::AnimationClip(std::shared_ptr<const ClipData> data) : data_(std::move(data)) {
  if (!data_) throw EngineError("animation clip without data");
  events_ = data_->events;
}

void AnimationClip::AddEvent(AnimationEvent event) {
  if (!std::isfinite(event.time) || event.time < 0)
    throw EngineError("animation event \"" + event.functionName + "\" on clip \"" + name() +
                      "\": time must be a finite number of seconds, at least 0");
  event.time = std::min(event.time, length());
  // After every event of the same time, so equal times keep the order they were added in.
  const auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                                   [](float time, const AnimationEvent& e) { return time < e.time; });
  events_.insert(at, std::move(event));
}

void AnimationClip::ResetEvents() { events_ = data_->events; }

}  // namespace burrow
