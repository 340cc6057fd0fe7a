// Drawing from signed distances: smooth edges at any size, and the same bytes every run.
// Coordinates are pixels with rows from the top.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace sprites {

struct Rgba {
  float r, g, b, a;
};

inline Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// `top` over `bottom` with coverage `cover`.
inline Rgba Over(const Rgba& bottom, const Rgba& top, float cover) {
  const float a = top.a * cover;
  const float out = a + bottom.a * (1 - a);
  if (out <= 0) return {0, 0, 0, 0};
  const auto ch = [&](float t, float b) { return (t * a + b * bottom.a * (1 - a)) / out; };
  return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), out};
}

inline Rgba Hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

inline float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Distance to a rounded rectangle centred at (cx, cy) with half sizes (hx, hy), radius r.
inline float RoundRect(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::abs(x - cx) - (hx - r), qy = std::abs(y - cy) - (hy - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

inline float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// Distance to the segment from (ax, ay) to (bx, by).
inline float Segment(float x, float y, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(x - ax - vx * t, y - ay - vy * t);
}

// Signed distance to a simple polygon, either winding (negative inside).
float Polygon(float x, float y, const std::vector<std::pair<float, float>>& points);

struct Canvas {
  int w, h;
  std::vector<Rgba> px;
  Canvas(int width, int height) : w(width), h(height), px(std::size_t(width) * height, Rgba{0, 0, 0, 0}) {}
  // Paints `colour(x, y)` where `distance(x, y)` < 0, at pixel centres.
  void Paint(const std::function<float(float, float)>& distance, const std::function<Rgba(float, float)>& colour);
  // Paints `colour(x, y)` with coverage `cover(x, y)` in [0, 1] (glows and soft edges).
  void Wash(const std::function<float(float, float)>& cover, const std::function<Rgba(float, float)>& colour);
  bool Write(const std::filesystem::path& file) const;
};

// A pressable button: a darker lip under a rounded face with a top-to-bottom gradient and a
// soft highlight across its upper half.
void Button(Canvas& c, Rgba top, Rgba bottom, Rgba lip);

// Every HUD and battle-panel sprite; false when one could not be written.
bool DrawHudSprites(const std::filesystem::path& dir);

}  // namespace sprites
