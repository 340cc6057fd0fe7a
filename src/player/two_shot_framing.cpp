#include "player/two_shot_framing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace burrow::player {

namespace {

constexpr float kBodyHeight = 0.7f;   // the midpoint looked at, above the feet
constexpr float kBodyRadius = 0.9f;   // room round each character
constexpr float kElevation = 20.0f;   // degrees the camera looks down
constexpr float kMinDistance = 2.8f;  // never in the characters' faces
constexpr float kMinEyeHeight = 0.4f;
constexpr float kOneSpot = 0.6f;
constexpr int kBackSteps = 12;
constexpr float kBodyHalfWidth = 0.45f;  // a body's own half-width, seen side on
constexpr float kHeadHeight = 1.2f;

}  // namespace

TwoShotFraming& TwoShotFraming::InStrip(float screenX, float share) {
  screenX_ = std::clamp(screenX, -1.0f, 1.0f);
  share_ = std::clamp(share, 0.05f, 1.0f);
  return *this;
}

CameraPose TwoShotFraming::Frame(const Vec3& a, const Vec3& b, const Vec3& from) const {
  const Vec3 mid = (a + b) * 0.5f + Vec3(0, kBodyHeight, 0);
  Vec2 line(b.x - a.x, b.z - a.z);
  const float separation = glm::length(line);
  line = separation > 1e-3f ? line / separation : Vec2(1, 0);
  // Square to the line between them, on the camera's side, so the turn is the shortest.
  Vec2 side(-line.y, line.x);
  const Vec2 toCamera(from.x - mid.x, from.z - mid.z);
  if (glm::dot(side, toCamera) < 0) side = -side;
  // One on top of the other: no side shows them apart, so the camera keeps its own.
  if (separation < kOneSpot && glm::length(toCamera) > 1e-3f) side = glm::normalize(toCamera);

  const float halfV = glm::radians(verticalFov_) * 0.5f;
  const float halfH = std::atan(std::tan(halfV) * aspect_);
  // The pair spans the width, the bodies' height the vertical: whichever needs more room.
  const float halfWidth = separation * 0.5f + kBodyRadius;
  const float distance =
      std::max({halfWidth / (std::tan(halfH) * share_), kBodyRadius * 1.4f / std::tan(halfV), kMinDistance});
  const float elevation = glm::radians(kElevation);
  const auto at = [&](float d) {
    CameraPose pose;
    pose.centre = mid;
    pose.eye = mid + Vec3(side.x, 0, side.y) * (d * std::cos(elevation)) + Vec3(0, d * std::sin(elevation), 0);
    pose.eye.y = std::max(pose.eye.y, std::min(a.y, b.y) + kMinEyeHeight);
    pose.target = mid;
    if (screenX_ == 0) return pose;
    // Looking past the midpoint, so that it lands at `screenX_` across the view: a turn about
    // up swings the view to the right (positive) or left, and looking down bends the relation,
    // so the turn is found by halving.
    const float want = screenX_ * std::tan(halfH);
    float lo = -halfH, hi = halfH;
    for (int i = 0; i < 24; ++i) {
      const float turn = (lo + hi) * 0.5f;
      const Vec3 forward = glm::angleAxis(turn, Vec3(0, 1, 0)) * (mid - pose.eye);
      const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
      const Vec3 v = mid - pose.eye;
      const float x = glm::dot(v, right) / glm::dot(v, glm::normalize(forward));
      (x > want ? lo : hi) = turn;
    }
    pose.target = pose.eye + glm::angleAxis((lo + hi) * 0.5f, Vec3(0, 1, 0)) * (mid - pose.eye);
    return pose;
  };
  // Seen askew, the nearer of the two looks bigger than the straight estimate allows: step back
  // until the pair's outer edges are inside the strip.
  const Vec3 along(line.x, 0, line.y);
  const Vec3 reach = along * kBodyHalfWidth;
  const std::array<Vec3, 4> edges{a - reach, b + reach, a - reach + Vec3(0, kHeadHeight, 0), b + reach + Vec3(0, kHeadHeight, 0)};
  float d = distance;
  for (int step = 0; step < kBackSteps && share_ < 1; ++step, d *= 1.08f) {
    const CameraPose pose = at(d);
    const Vec3 forward = glm::normalize(pose.target - pose.eye);
    const Vec3 right = glm::normalize(glm::cross(Vec3(0, 1, 0), forward));
    const bool inside = std::all_of(edges.begin(), edges.end(), [&](const Vec3& p) {
      const Vec3 v = p - pose.eye;
      const float x = glm::dot(v, right) / glm::dot(v, forward) / std::tan(halfH);
      return glm::dot(v, forward) > 0 && std::abs(x - screenX_) <= share_;
    });
    if (inside) break;
  }
  return at(d);
}

CameraPose TwoShotFraming::Within(const CameraPose& pose, float maxDistance) {
  const Vec3 out = pose.eye - pose.centre;
  const float distance = glm::length(out);
  if (distance <= maxDistance || distance < 1e-4f) return pose;
  const Vec3 eye = pose.centre + out * (std::max(maxDistance, 0.0f) / distance);
  return {eye, pose.target + (eye - pose.eye), pose.centre};
}

bool TwoShotFraming::Shows(const CameraPose& pose, const Vec3& point, float margin) const {
  const Vec3 forward = glm::normalize(pose.target - pose.eye);
  const Vec3 right = glm::normalize(glm::cross(forward, Vec3(0, 1, 0)));
  const Vec3 up = glm::cross(right, forward);
  const Vec3 d = point - pose.eye;
  const float depth = glm::dot(d, forward);
  if (depth <= 0) return false;
  const float tanV = std::tan(glm::radians(verticalFov_) * 0.5f) * (1 - margin);
  const float tanH = std::tan(glm::radians(verticalFov_) * 0.5f) * aspect_ * (1 - margin);
  return std::abs(glm::dot(d, right)) <= depth * tanH && std::abs(glm::dot(d, up)) <= depth * tanV;
}

CameraPose TwoShotFraming::Blend(const CameraPose& start, const CameraPose& end, float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  u = u * u * (3 - 2 * u);
  return {glm::mix(start.eye, end.eye, u), glm::mix(start.target, end.target, u), end.centre};
}

float TwoShotFraming::RoomInBox(const Vec3& from, const Vec3& direction, const Vec3& min, const Vec3& max) {
  float room = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    if (from[axis] < min[axis] || from[axis] > max[axis]) return 0;
    if (direction[axis] > 1e-6f) room = std::min(room, (max[axis] - from[axis]) / direction[axis]);
    else if (direction[axis] < -1e-6f) room = std::min(room, (min[axis] - from[axis]) / direction[axis]);
  }
  return room == std::numeric_limits<float>::max() ? 0 : room;
}

}  // namespace burrow::player
