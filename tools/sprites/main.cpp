// Writes the front end's UI sprites as PNGs into <dir>: drawn from signed distances, so the
// edges are smooth and every run gives the same bytes.
//
//   burrow_sprites_gen build/content/UI
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// `top` over `bottom` with coverage `cover`.
Rgba Over(const Rgba& bottom, const Rgba& top, float cover) {
  const float a = top.a * cover;
  const float out = a + bottom.a * (1 - a);
  if (out <= 0) return {0, 0, 0, 0};
  const auto ch = [&](float t, float b) { return (t * a + b * bottom.a * (1 - a)) / out; };
  return {ch(top.r, bottom.r), ch(top.g, bottom.g), ch(top.b, bottom.b), out};
}

Rgba Hex(unsigned rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Distance to a rounded rectangle centred at (cx, cy) with half sizes (hx, hy), radius r.
float RoundRect(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::abs(x - cx) - (hx - r), qy = std::abs(y - cy) - (hy - r);
  const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

struct Canvas {
  int w, h;
  std::vector<Rgba> px;
  Canvas(int width, int height) : w(width), h(height), px(std::size_t(width) * height, Rgba{0, 0, 0, 0}) {}
  // Paints `colour(x, y)` where `distance(x, y)` < 0, at pixel centres.
  void Paint(const std::function<float(float, float)>& distance, const std::function<Rgba(float, float)>& colour) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float fx = x + 0.5f, fy = y + 0.5f;
        const float cover = Coverage(distance(fx, fy));
        if (cover > 0) px[std::size_t(y) * w + x] = Over(px[std::size_t(y) * w + x], colour(fx, fy), cover);
      }
  }
  bool Write(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(px.size() * 4);
    for (const Rgba& p : px)
      for (float c : {p.r, p.g, p.b, p.a}) bytes.push_back(std::uint8_t(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)));
    return stbi_write_png(file.string().c_str(), w, h, 4, bytes.data(), w * 4) != 0;
  }
};

// A pressable button: a darker lip under a rounded face with a top-to-bottom gradient and a
// soft highlight across its upper half. Rows run from the top.
void Button(Canvas& c, Rgba top, Rgba bottom, Rgba lip) {
  const float w = float(c.w), h = float(c.h), r = h * 0.32f, lipH = h * 0.08f;
  const float hx = w / 2 - 2, hy = (h - lipH) / 2 - 2;
  c.Paint([&](float x, float y) { return RoundRect(x, y, w / 2, h / 2 + lipH / 2, hx, hy, r); },
          [&](float, float) { return lip; });
  c.Paint([&](float x, float y) { return RoundRect(x, y, w / 2, h / 2 - lipH / 2, hx, hy, r); },
          [&](float, float y) { return Mix(top, bottom, std::clamp(y / (h - lipH), 0.0f, 1.0f)); });
  c.Paint([&](float x, float y) { return RoundRect(x, y, w / 2, h * 0.27f, hx - r * 0.5f, h * 0.13f, h * 0.13f); },
          [&](float, float) { return Rgba{1, 1, 1, 0.22f}; });
}

// A padlock, centred at (cx, cy), `s` pixels tall.
void Padlock(Canvas& c, float cx, float cy, float s, Rgba colour) {
  const float bodyHalfW = s * 0.36f, bodyHalfH = s * 0.26f, bodyCy = cy + s * 0.16f;
  const float shackleR = s * 0.24f, ring = s * 0.075f, shackleCy = bodyCy - bodyHalfH;
  c.Paint([&](float x, float y) {
            // The upper half of a ring, and its two legs down into the body.
            if (y <= shackleCy) return std::abs(Circle(x, y, cx, shackleCy, shackleR)) - ring;
            if (y >= bodyCy) return 1e9f;
            return std::abs(std::abs(x - cx) - shackleR) - ring;
          },
          [&](float, float) { return colour; });
  c.Paint([&](float x, float y) { return RoundRect(x, y, cx, bodyCy, bodyHalfW, bodyHalfH, s * 0.07f); },
          [&](float, float) { return colour; });
  c.Paint([&](float x, float y) { return Circle(x, y, cx, bodyCy - s * 0.04f, s * 0.06f); },
          [&](float, float) { return Hex(0x4A4662); });
  c.Paint([&](float x, float y) { return RoundRect(x, y, cx, bodyCy + s * 0.07f, s * 0.025f, s * 0.08f, s * 0.02f); },
          [&](float, float) { return Hex(0x4A4662); });
}

// A check mark, centred at (cx, cy), `s` pixels tall.
void Check(Canvas& c, float cx, float cy, float s, Rgba colour) {
  const auto segment = [](float x, float y, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(x - ax - vx * t, y - ay - vy * t);
  };
  const float th = s * 0.09f;
  c.Paint([&](float x, float y) {
            const float a = segment(x, y, cx - s * 0.38f, cy, cx - s * 0.1f, cy + s * 0.28f);
            const float b = segment(x, y, cx - s * 0.1f, cy + s * 0.28f, cx + s * 0.42f, cy - s * 0.3f);
            return std::min(a, b) - th;
          },
          [&](float, float) { return colour; });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  bool ok = true;

  {  // "qd": the select button's face for an unlocked character
    Canvas c(360, 112);
    Button(c, Hex(0x6BDB74), Hex(0x2F9B48), Hex(0x1E6B31));
    Check(c, 62, 52, 44, Hex(0xFFFFFF, 0.95f));
    ok &= c.Write(dir / "qd.png");
  }
  {  // "js": the face for a locked one
    Canvas c(360, 112);
    Button(c, Hex(0xA9A3C8), Hex(0x6E6891), Hex(0x48435F));
    Padlock(c, 62, 50, 58, Hex(0xFFE08A));
    ok &= c.Write(dir / "js.png");
  }
  {  // a white button face the templates tint with their colour
    Canvas c(360, 112);
    Button(c, Hex(0xFFFFFF), Hex(0xD9D9D9), Hex(0x8C8C8C));
    ok &= c.Write(dir / "FrontButton.png");
  }
  {  // a round face for small buttons (arrows, close)
    Canvas c(128, 128);
    c.Paint([](float x, float y) { return Circle(x, y, 64, 68, 58); }, [](float, float) { return Hex(0x8C8C8C); });
    c.Paint([](float x, float y) { return Circle(x, y, 64, 60, 58); },
            [](float, float y) { return Mix(Hex(0xFFFFFF), Hex(0xD9D9D9), y / 120.0f); });
    c.Paint([](float x, float y) { return RoundRect(x, y, 64, 32, 34, 14, 14); },
            [](float, float) { return Rgba{1, 1, 1, 0.25f}; });
    ok &= c.Write(dir / "FrontRound.png");
  }
  {  // the start screen's joystick: a ring and a knob
    Canvas base(256, 256);
    base.Paint([](float x, float y) { return Circle(x, y, 128, 128, 124); }, [](float, float) { return Hex(0xFFFFFF, 0.18f); });
    base.Paint([](float x, float y) { return std::abs(Circle(x, y, 128, 128, 118)) - 5; },
               [](float, float) { return Hex(0xFFFFFF, 0.7f); });
    ok &= base.Write(dir / "FrontJoyBase.png");
    Canvas knob(128, 128);
    knob.Paint([](float x, float y) { return Circle(x, y, 64, 64, 60); },
               [](float, float y) { return Mix(Hex(0xFFFFFF, 0.95f), Hex(0xC8D4E6, 0.95f), y / 128.0f); });
    ok &= knob.Write(dir / "FrontJoyKnob.png");
  }
  if (!ok) {
    std::fprintf(stderr, "could not write the sprites into %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
