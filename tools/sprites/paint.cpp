/*
 * Turns shapes given as signed distances into pixels on a float canvas and saves it as a PNG.
 * Paint converts distance to edge coverage and passes it to Wash, which blends over what is
 * already there, so later layers cover earlier ones.
 */
#include "paint.h"

#include <stb_image_write.h>

namespace sprites {

float Polygon(float x, float y, const std::vector<std::pair<float, float>>& points) {
  // The nearest edge gives the distance; an even-odd crossing count gives the side.
  float nearest = 1e9f;
  bool inside = false;
  const std::size_t n = points.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const auto& [ax, ay] = points[i];
    const auto& [bx, by] = points[j];
    nearest = std::min(nearest, Segment(x, y, ax, ay, bx, by));
    // Comparing both ends with the same strict test skips level edges, so by - ay is never zero
    // here, and keeps a corner shared by two edges from upsetting the parity.
    if ((ay > y) != (by > y) && x < (bx - ax) * (y - ay) / (by - ay) + ax) inside = !inside;
  }
  return inside ? -nearest : nearest;
}

void Canvas::Paint(const std::function<float(float, float)>& distance, const std::function<Rgba(float, float)>& colour) {
  Wash([&](float x, float y) { return Coverage(distance(x, y)); }, colour);
}

void Canvas::Wash(const std::function<float(float, float)>& cover, const std::function<Rgba(float, float)>& colour) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = x + 0.5f, fy = y + 0.5f;
      const float c = std::clamp(cover(fx, fy), 0.0f, 1.0f);
      if (c > 0) px[std::size_t(y) * w + x] = Over(px[std::size_t(y) * w + x], colour(fx, fy), c);
    }
}

bool Canvas::Write(const std::filesystem::path& file) const {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(px.size() * 4);
  // Over divides colour by the resulting alpha, so channels are already unpremultiplied, as PNG
  // expects.
  for (const Rgba& p : px)
    for (float c : {p.r, p.g, p.b, p.a}) bytes.push_back(std::uint8_t(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)));
  return stbi_write_png(file.string().c_str(), w, h, 4, bytes.data(), w * 4) != 0;
}

void Button(Canvas& c, Rgba top, Rgba bottom, Rgba lip) {
  const float w = float(c.w), h = float(c.h), r = h * 0.32f, lipH = h * 0.08f;
  // At 360 by 112, lipH is 8.96 and hy 49.52: the face spans y 2 to 101.04 and the lip ends at
  // 110, leaving 8.96 pixels of it showing.
  const float hx = w / 2 - 2, hy = (h - lipH) / 2 - 2;
  c.Paint([&](float x, float y) { return RoundRect(x, y, w / 2, h / 2 + lipH / 2, hx, hy, r); },
          [&](float, float) { return lip; });
  c.Paint([&](float x, float y) { return RoundRect(x, y, w / 2, h / 2 - lipH / 2, hx, hy, r); },
          [&](float, float y) { return Mix(top, bottom, std::clamp(y / (h - lipH), 0.0f, 1.0f)); });
  c.Paint([&](float x, float y) { return RoundRect(x, y, w / 2, h * 0.27f, hx - r * 0.5f, h * 0.13f, h * 0.13f); },
          [&](float, float) { return Rgba{1, 1, 1, 0.22f}; });
}

}  // namespace sprites
