#include "match/hint_guide.h"

#include <algorithm>
#include <cmath>

namespace burrow::match {

HintGuide::HintGuide(Vec2 screen, float topBand, float margin, std::pair<Vec2, Vec2> buttons)
    : screen_(glm::max(screen, Vec2(1))),
      topBand_(std::clamp(topBand, 0.f, screen_.y)),
      margin_(std::max(margin, 0.f)),
      buttons_(buttons) {}

bool HintGuide::OffScreen(const Vec3& point) const {
  if (!(point.z > 0)) return true;  // behind the camera, or not a number
  return point.x < 0 || point.x > screen_.x || point.y < 0 || point.y > screen_.y - topBand_;
}

EdgeArrowPose HintGuide::EdgeArrow(const Vec3& point) const {
  // The free area: the screen below the band, `margin` in from each edge (never inverted).
  const float top = screen_.y - topBand_;
  const Vec2 low(std::min(margin_, screen_.x / 2), std::min(margin_, top / 2));
  const Vec2 high(std::max(screen_.x - margin_, low.x), std::max(top - margin_, low.y));
  const Vec2 centre = (low + high) * 0.5f;
  const Vec2 half = (high - low) * 0.5f;

  const Vec2 seen(point);
  const bool behind = !(point.z > 0);
  const bool finite = std::isfinite(seen.x) && std::isfinite(seen.y);
  if (finite && !OffScreen(point)) {
    // Hidden in plain view: from the nearer side edge at its height, pointing across at it,
    // never on top of it nor over the rabbit in the middle.
    const bool left = seen.x < centre.x;
    float x = left ? low.x : high.x;
    if (std::abs(seen.x - x) < 2 * margin_) x = seen.x + (left ? 2 * margin_ : -2 * margin_);
    const Vec2 position = ClearOfButtons(Vec2(x, std::clamp(seen.y, low.y, high.y)), high.y);
    const Vec2 pointing = seen - position;
    return {position, glm::degrees(std::atan2(pointing.y, pointing.x))};
  }

  // Off the free area: out from its centre to its edge, pointing on the same way. A point
  // behind the camera projects mirrored through the centre; one straight behind gets the
  // arrow at the bottom, pointing down: turn round.
  Vec2 towards = finite ? seen - centre : Vec2(0, -1);
  if (behind) towards = -towards;
  if (glm::length(towards) < 1) towards = Vec2(0, -1);
  float reach = 1e30f;
  if (std::abs(towards.x) > 1e-6f) reach = std::min(reach, half.x / std::abs(towards.x));
  if (std::abs(towards.y) > 1e-6f) reach = std::min(reach, half.y / std::abs(towards.y));
  return {ClearOfButtons(centre + towards * reach, high.y), glm::degrees(std::atan2(towards.y, towards.x))};
}

Vec2 HintGuide::ClearOfButtons(Vec2 position, float highest) const {
  const auto& [low, high] = buttons_;
  if (!(high.x > low.x && high.y > low.y)) return position;
  const bool over = position.x > low.x - margin_ && position.x < high.x + margin_ && position.y < high.y + margin_;
  if (over) position.y = std::min(high.y + margin_, highest);
  return position;
}

float HintGuide::ReadableScale(float pixels, float minFraction, float maxFraction) const {
  if (!(pixels > 0) || !std::isfinite(pixels)) return 1;
  const float low = minFraction * screen_.y;
  const float high = std::max(maxFraction * screen_.y, low);
  return std::clamp(pixels, low, high) / pixels;
}

float HintGuide::DropBelowBand(float topY) const {
  const float limit = screen_.y - topBand_;
  return std::isfinite(topY) ? std::max(0.f, topY - limit) : 0.f;
}

float PixelsTall(float height, float depth, float fovDegrees, float screenHeight) {
  if (!(depth > 0)) return 0;
  const float span = 2 * depth * std::tan(glm::radians(fovDegrees) / 2);
  return span > 0 ? height * screenHeight / span : 0;
}

}  // namespace burrow::match
