// Where the hint marker stands on screen and how the player is led to it: when it counts as
// off-screen, where the arrow at the screen's edge goes and which way it turns, and how large
// the marker may look. Screen points are pixels, origin bottom-left, y up, with the depth in
// front of the camera as z (negative behind it), as the camera projects them.
#pragma once

#include "platform/engine/math.h"

#include <utility>

namespace burrow::match {

struct EdgeArrowPose {
  Vec2 position{0};  // the arrow's centre, pixels
  float angle = 0;   // the way it points, degrees counter-clockwise from +x
};

class HintGuide {
 public:
  // `topBand`: the pixels the HUD's top band (the countdown plate and the tip line) covers;
  // `margin`: how far the edge arrow's centre stays in from every edge; `buttons`: a corner
  // of buttons (min, max pixels) the arrow keeps above.
  HintGuide(Vec2 screen, float topBand, float margin, std::pair<Vec2, Vec2> buttons = {});

  // Behind the camera, or outside the screen below its top band.
  bool OffScreen(const Vec3& point) const;
  // The edge arrow shows while the marker is off-screen or hidden behind walls.
  bool NeedsEdgeArrow(const Vec3& point, bool occluded) const { return occluded || OffScreen(point); }
  // For a marker off-screen: on the edge of the free area (the screen between the bands,
  // `margin` in), on the line from its centre toward the marker, pointing outward at it
  // (straight behind: at the bottom, pointing down). For one hidden on screen: at the nearer
  // side edge at its height (kept within the free area), pointing across at it, and never
  // nearer to it than twice the margin.
  EdgeArrowPose EdgeArrow(const Vec3& point) const;

  // The scale that brings a marker seen `pixels` tall into the readable range: between
  // `minFraction` and `maxFraction` of the screen's height; 1 for a marker not seen at all.
  float ReadableScale(float pixels, float minFraction, float maxFraction) const;
  // How many pixels a marker whose top is seen at `topY` must come down to clear the band.
  float DropBelowBand(float topY) const;

 private:
  Vec2 screen_;
  float topBand_;
  float margin_;
  std::pair<Vec2, Vec2> buttons_;

  // Lifted above the buttons' corner when it would stand on it, no higher than `highest`.
  Vec2 ClearOfButtons(Vec2 position, float highest) const;
};

// How many pixels tall an object `height` world units tall looks `depth` in front of a camera
// with a vertical field of view of `fovDegrees`, on a screen `screenHeight` pixels tall; 0 at
// or behind the camera.
float PixelsTall(float height, float depth, float fovDegrees, float screenHeight);

}  // namespace burrow::match
