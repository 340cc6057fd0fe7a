// Where the camera stands to show two characters at once, as a match ends: from the side of
// the line between them nearest the camera's present place, looking down a little at their
// midpoint, far enough back that both fit the view with a margin, and no further than a wall
// allows. On a wide screen the pair can be kept to a strip at one side, clear of the result
// card that comes up in the middle.
#pragma once

#include "platform/engine/math.h"

#include <optional>

namespace burrow::player {

struct CameraPose {
  Vec3 eye{0};
  Vec3 target{0};  // the point it looks at
  Vec3 centre{0};  // the pair's midpoint, at their bodies' height
};

class TwoShotFraming {
 public:
  // `verticalFov` in degrees; `aspect` width over height.
  TwoShotFraming(float verticalFov, float aspect) : verticalFov_(verticalFov), aspect_(aspect) {}
  // Keeps the pair within `share` (0 to 1) of the view's width, its midpoint at `screenX`
  // (-1 the left edge, 1 the right).
  TwoShotFraming& InStrip(float screenX, float share);

  // `a` and `b` are the characters' feet; `from` the camera's present eye.
  CameraPose Frame(const Vec3& a, const Vec3& b, const Vec3& from) const;
  // The same, moved in towards the centre so that the eye stays `maxDistance` from it, looking
  // the same way.
  static CameraPose Within(const CameraPose& pose, float maxDistance);
  // How far from `from` (inside the box) along `direction` one can go before leaving the box
  // of `min` to `max`; 0 when `from` is outside it.
  static float RoomInBox(const Vec3& from, const Vec3& direction, const Vec3& min, const Vec3& max);
  // Whether `point` shows inside the pose's view, `margin` (0 to 1) of each half-extent in.
  bool Shows(const CameraPose& pose, const Vec3& point, float margin = 0) const;
  // The eased pose `u` (0 to 1) of the way from `start` to `end`.
  static CameraPose Blend(const CameraPose& start, const CameraPose& end, float u);

 private:
  float verticalFov_;
  float aspect_;
  float screenX_ = 0;
  float share_ = 1;
};

}  // namespace burrow::player
