/*
 * Turns a sprite, a colour and a fill setting into textured quads. Deserialize and the setters
 * keep the fill origin and amount in range, and BuildQuads relies on that when it indexes and
 * divides the rect. It works in the rect's local coordinates, deriving texture coordinates from
 * position, so a partial fill crops the sprite instead of squeezing it.
 */
#include "platform/ui/image.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/ui/ui_content.h"
#include "platform/ui/ui_geometry.h"
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace burrow {

namespace {

// A point on the boundary of the square [-1, 1]² in the direction `degrees`.
Vec2 SquareBoundary(float degrees) {
  const float radians = degrees * std::numbers::pi_v<float> / 180.f;
  const Vec2 d{std::cos(radians), std::sin(radians)};
  // Dividing by the larger component brings that one to ±1: 0° gives (1, 0) and 45° gives (1, 1).
  // The divisor is at least about 0.7, as d has unit length.
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

void Image::Deserialize(const ContentFields& fields) {
  DeserializeGraphic(fields);
  if (fields.Has("sprite")) {
    const std::string path = fields.String("sprite");
    // An empty path keeps the current sprite without an error, and a failed load is logged while
    // the remaining fields are still read.
    if (!path.empty() && !SetSprite(path))
      log::Error(fields.file() + " " + fields.PointerTo("sprite") + ": sprite \"" + path + "\" not loaded");
  }
  // "imageType": a component's "type" names the component itself.
  type_ = ParseNamed<Type, 2>(fields, "imageType", {{{"Simple", Type::Simple}, {"Filled", Type::Filled}}}, type_);
  fillMethod_ = ParseNamed<FillMethod, 3>(fields, "fillMethod",
                                         {{{"Horizontal", FillMethod::Horizontal},
                                           {"Vertical", FillMethod::Vertical},
                                           {"Radial360", FillMethod::Radial360}}},
                                         fillMethod_);
  // Through the setters, so content is clamped too: an origin of 7 becomes 3.
  SetFillOrigin(fields.Int("fillOrigin", fillOrigin_));
  SetFillAmount(fields.Float("fillAmount", fillAmount_));
  fillClockwise_ = fields.Bool("fillClockwise", fillClockwise_);
}

bool Image::SetSprite(std::string_view path) {
  auto sprite = LoadSprite(path);
  if (!sprite) return false;
  SetSprite(std::move(sprite));
  return true;
}

// BuildQuads uses the origin as an index into a table of four, so it must stay within 0 to 3.
void Image::SetFillOrigin(FillOrigin origin) { Assign(fillOrigin_, std::clamp(origin, 0, 3)); }

void Image::SetFillAmount(float amount) { Assign(fillAmount_, std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f)); }

void Image::BuildQuads(std::vector<UiQuad>& out, float alpha) {
  const Vec4 colour = DrawColor(alpha);
  if (colour.w <= 0) return;
  const UiRect r = rectTransform().rect();
  // uvAt divides by the size, so an empty rect has to stop here.
  if (r.size().x <= 0 || r.size().y <= 0) return;

  const Sprite* sprite = sprite_.get();
  UiSystem* ui = Engine::HasCurrent() ? Engine::Current().TryService<UiSystem>() : nullptr;
  // Without a sprite the UI system's white one stands in, leaving just the colour to show; with no
  // UI system either, the quads carry a null texture.
  if (!sprite && ui) sprite = &ui->whiteSprite();
  const UiTexture* texture = sprite ? sprite->texture : nullptr;
  const Vec2 uvMin = sprite ? sprite->uvMin : Vec2(0);
  const Vec2 uvMax = sprite ? sprite->uvMax : Vec2(1);
  // Texture rows run top-down, so the rect's top edge meets the sprite's first row.
  const auto uvAt = [&](const Vec2& p) {
    const Vec2 t = (p - r.min) / r.size();
    return Vec2(uvMin.x + (uvMax.x - uvMin.x) * t.x, uvMax.y + (uvMin.y - uvMax.y) * t.y);
  };
  const auto quad = [&](Vec2 low, Vec2 high) {
    const Vec2 points[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
    const Vec2 uvs[4] = {uvAt(points[0]), uvAt(points[1]), uvAt(points[2]), uvAt(points[3])};
    ui_geometry::PushQuad(out, texture, transform(), points, uvs, colour);
  };

  // A full fill is the plain quad, so the radial code sees sweeps shorter than a whole turn.
  if (type_ == Type::Simple || fillAmount_ >= 1.f) {
    quad(r.min, r.max);
    return;
  }
  if (fillAmount_ <= 0.f) return;
  const Vec2 size = r.size();
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      // Any origin but 1 fills from the left. From the right, a quarter of a 100-wide rect
      // starting at x 0 covers 75 to 100.
      if (fillOrigin_ == 1)
        quad({r.max.x - size.x * fillAmount_, r.min.y}, r.max);
      else
        quad(r.min, {r.min.x + size.x * fillAmount_, r.max.y});
      return;
    case FillMethod::Vertical:
      if (fillOrigin_ == 1)
        quad({r.min.x, r.max.y - size.y * fillAmount_}, r.max);
      else
        quad(r.min, {r.max.x, r.min.y + size.y * fillAmount_});
      return;
    case FillMethod::Radial360: {
      // A clock wipe in the rect's own proportions: a fan from the centre through the
      // boundary point where the sweep starts, every corner it passes, and where it ends.
      static constexpr float kOriginDegrees[4] = {-90, 0, 90, 180};  // bottom, right, top, left
      const float start = kOriginDegrees[fillOrigin_];
      // Angles grow counter-clockwise, so a clockwise wipe is negative. Origin 0 at a quarter
      // clockwise starts at -90, passes the corner at -135 and ends at -180: two triangles.
      const float sweep = 360.f * fillAmount_ * (fillClockwise_ ? -1.f : 1.f);
      std::vector<float> angles{start};
      // These corners run from -675 to 765 degrees, more than the -450 to 540 a sweep can reach.
      // The comparison below is strict, so a sweep ending on a corner does not add it twice.
      for (int k = -8; k <= 8; ++k) {
        const float corner = 45.f + 90.f * static_cast<float>(k);
        const bool inside = sweep < 0 ? (corner < start && corner > start + sweep) : (corner > start && corner < start + sweep);
        if (inside) angles.push_back(corner);
      }
      // The start angle stays first; the corners after it follow the direction of the sweep.
      if (sweep < 0)
        std::sort(angles.begin() + 1, angles.end(), std::greater<>());
      else
        std::sort(angles.begin() + 1, angles.end());
      angles.push_back(start + sweep);
      const Vec2 centre = r.center();
      const Vec2 half = size * 0.5f;
      const Vec2 uvCentre = uvAt(centre);
      for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        // Scaling the square's boundary by the half size puts 45 degrees on the rect's corner
        // whatever its proportions.
        Vec2 a = centre + SquareBoundary(angles[i]) * half;
        Vec2 b = centre + SquareBoundary(angles[i + 1]) * half;
        if (sweep < 0) std::swap(a, b);  // counter-clockwise winding either way
        // A triangle as a quad with its last two corners together.
        const Vec2 points[4] = {centre, a, b, b};
        const Vec2 uvs[4] = {uvCentre, uvAt(a), uvAt(b), uvAt(b)};
        ui_geometry::PushQuad(out, texture, transform(), points, uvs, colour);
      }
      return;
    }
  }
}

}  // namespace burrow
