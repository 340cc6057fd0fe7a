// The battle's sprites: the HUD's round skill and door buttons with their cool-down shade and
// the hint's glow, the countdown plate, the tip line's band, and the overlay panels' card,
// ribbon and result emblems. Icons are white on coloured faces; a face's white rim keeps it
// readable over any part of the house.
#include "paint.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace sprites {
namespace {

constexpr float kPi = 3.14159265f;

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A soft shadow under a disc: darker at the centre, fading out past the radius.
void DiscShadow(Canvas& c, float cx, float cy, float r, float alpha) {
  c.Wash([&](float x, float y) { return alpha * (1 - Smooth(r * 0.8f, r * 1.08f, std::hypot(x - cx, y - cy))); },
         [](float, float) { return Hex(0x000000); });
}

// A round button face of `c` (square): shadow, white rim, a face with a vertical gradient and
// a gloss over its top. The icon comes after.
void RoundFace(Canvas& c, Rgba top, Rgba bottom) {
  const float s = float(c.w), cx = s / 2, cy = s / 2;
  DiscShadow(c, cx, cy + s * 0.03f, s * 0.47f, 0.35f);
  c.Paint([&](float x, float y) { return Circle(x, y, cx, cy, s * 0.45f); }, [](float, float) { return Hex(0xFFFFFF); });
  c.Paint([&](float x, float y) { return Circle(x, y, cx, cy, s * 0.40f); },
          [&](float, float y) { return Mix(top, bottom, std::clamp((y - s * 0.1f) / (s * 0.8f), 0.0f, 1.0f)); });
  c.Paint([&](float x, float y) { return RoundRect(x, y, cx, cy - s * 0.2f, s * 0.26f, s * 0.12f, s * 0.12f); },
          [](float, float) { return Rgba{1, 1, 1, 0.22f}; });
}

// `shape` painted white with a soft dark drop under it, so the icon lifts off its face.
void Icon(Canvas& c, const std::function<float(float, float)>& shape) {
  const float drop = c.w * 0.015f;
  c.Paint([&](float x, float y) { return shape(x, y - drop); }, [](float, float) { return Rgba{0, 0, 0, 0.25f}; });
  c.Paint(shape, [](float, float) { return Hex(0xFFFFFF); });
}

// A four-pointed sparkle centred at (cx, cy), `r` to its tips.
float Sparkle(float x, float y, float cx, float cy, float r) {
  const float dx = std::abs(x - cx), dy = std::abs(y - cy);
  // An astroid-like star: the sum of square roots stays under the radius's root.
  return (std::sqrt(dx) + std::sqrt(dy) - std::sqrt(r)) * std::sqrt(r) * 1.2f;
}

float Star(float x, float y, float cx, float cy, float outer, float inner) {
  std::vector<std::pair<float, float>> points;
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + i * kPi / 5, r = i % 2 ? inner : outer;
    points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  return Polygon(x, y, points);
}

bool Write(Canvas& c, const std::filesystem::path& dir, const std::string& name) { return c.Write(dir / (name + ".png")); }

}  // namespace

bool DrawHudSprites(const std::filesystem::path& dir) {
  bool ok = true;
  constexpr int kSkill = 160;
  const float s = kSkill, m = s / 2;

  {  // the hint: a magnifying glass on amber
    Canvas c(kSkill, kSkill);
    RoundFace(c, Hex(0xFFC93C), Hex(0xF08A00));
    Icon(c, [&](float x, float y) {
      const float ring = std::abs(Circle(x, y, m - s * 0.05f, m - s * 0.05f, s * 0.15f)) - s * 0.035f;
      const float handle = Segment(x, y, m + s * 0.07f, m + s * 0.07f, m + s * 0.18f, m + s * 0.18f) - s * 0.05f;
      return std::min(ring, handle);
    });
    ok &= Write(c, dir, "HudHint");
  }
  {  // the shape-shift: a wand with sparkles on teal
    Canvas c(kSkill, kSkill);
    RoundFace(c, Hex(0x4ADEC0), Hex(0x0F9C8C));
    Icon(c, [&](float x, float y) {
      const float wand = Segment(x, y, m - s * 0.17f, m + s * 0.17f, m + s * 0.04f, m - s * 0.04f) - s * 0.04f;
      const float big = Sparkle(x, y, m + s * 0.1f, m - s * 0.1f, s * 0.14f);
      const float small1 = Sparkle(x, y, m - s * 0.13f, m - s * 0.13f, s * 0.06f);
      const float small2 = Sparkle(x, y, m + s * 0.17f, m + s * 0.12f, s * 0.05f);
      return std::min({wand, big, small1, small2});
    });
    ok &= Write(c, dir, "HudShift");
  }
  {  // open a door: a frame with its door swung ajar, on blue
    Canvas c(kSkill, kSkill);
    RoundFace(c, Hex(0x5AB4FF), Hex(0x1F6FD6));
    Icon(c, [&](float x, float y) {
      const float frame = std::abs(RoundRect(x, y, m, m + s * 0.01f, s * 0.13f, s * 0.2f, s * 0.03f)) - s * 0.022f;
      const float panel = Polygon(x, y, {{m - s * 0.13f, m - s * 0.19f}, {m + s * 0.05f, m - s * 0.25f},
                                         {m + s * 0.05f, m + s * 0.26f}, {m - s * 0.13f, m + s * 0.2f}});
      return std::min(frame, panel);
    });
    c.Paint([&](float x, float y) { return Circle(x, y, m + s * 0.015f, m + s * 0.01f, s * 0.022f); },
            [](float, float) { return Hex(0x1F6FD6); });
    ok &= Write(c, dir, "HudDoorOpen");
  }
  {  // close a door: the door shut in its frame, on violet
    Canvas c(kSkill, kSkill);
    RoundFace(c, Hex(0xB488FF), Hex(0x6A3FD0));
    Icon(c, [&](float x, float y) {
      const float frame = std::abs(RoundRect(x, y, m, m + s * 0.01f, s * 0.15f, s * 0.22f, s * 0.03f)) - s * 0.022f;
      const float panel = RoundRect(x, y, m, m + s * 0.01f, s * 0.1f, s * 0.17f, s * 0.015f);
      return std::min(frame, panel);
    });
    c.Paint([&](float x, float y) { return Circle(x, y, m + s * 0.055f, m + s * 0.02f, s * 0.022f); },
            [](float, float) { return Hex(0x6A3FD0); });
    ok &= Write(c, dir, "HudDoorClose");
  }
  {  // the cool-down shade laid over a skill's face, wiped away by its radial fill
    Canvas c(kSkill, kSkill);
    c.Paint([&](float x, float y) { return Circle(x, y, m, m, s * 0.45f); }, [](float, float) { return Hex(0x0B0F1A, 0.66f); });
    ok &= Write(c, dir, "HudCoolShade");
  }
  {  // the hint's light: a warm halo ring around its button
    Canvas c(256, 256);
    c.Wash([](float x, float y) {
             const float d = std::hypot(x - 128, y - 128);
             return Smooth(52, 74, d) * (1 - Smooth(84, 126, d)) * 0.95f;
           },
           [](float x, float y) { return Mix(Hex(0xFFF6B0), Hex(0xFFB000), Smooth(70, 120, std::hypot(x - 128, y - 128))); });
    ok &= Write(c, dir, "HudGlow");
  }
  {  // pause: two bars on a dark glass disc with a white ring
    Canvas c(128, 128);
    DiscShadow(c, 64, 67, 58, 0.3f);
    c.Paint([](float x, float y) { return Circle(x, y, 64, 64, 56); }, [](float, float) { return Hex(0x1B2233, 0.72f); });
    c.Paint([](float x, float y) { return std::abs(Circle(x, y, 64, 64, 54)) - 3; }, [](float, float) { return Hex(0xFFFFFF, 0.9f); });
    Icon(c, [](float x, float y) {
      return std::min(RoundRect(x, y, 52, 64, 7, 21, 4), RoundRect(x, y, 76, 64, 7, 21, 4));
    });
    ok &= Write(c, dir, "HudPause");
  }
  {  // the countdown's plate: a dark glass pill with a stopwatch at its left
    Canvas c(300, 96);
    c.Wash([](float x, float y) { return 0.35f * (1 - Smooth(-4, 6, RoundRect(x, y, 150, 51, 146, 44, 44))); },
           [](float, float) { return Hex(0x000000); });
    c.Paint([](float x, float y) { return RoundRect(x, y, 150, 47, 144, 42, 42); }, [](float, float y) {
      return Mix(Hex(0x2A3350, 0.82f), Hex(0x141A2B, 0.82f), y / 96.0f);
    });
    c.Paint([](float x, float y) { return std::abs(RoundRect(x, y, 150, 47, 142, 40, 40)) - 1.5f; },
            [](float, float) { return Hex(0xFFFFFF, 0.4f); });
    c.Paint([](float x, float y) {
              const float ring = std::abs(Circle(x, y, 56, 51, 20)) - 4;
              const float crown = RoundRect(x, y, 56, 24, 7, 4, 2);
              const float hand = Segment(x, y, 56, 51, 56, 38) - 3;
              const float hand2 = Segment(x, y, 56, 51, 65, 51) - 3;
              return std::min({ring, crown, hand, hand2});
            },
            [](float, float) { return Hex(0xFFD35A); });
    ok &= Write(c, dir, "HudTimerPlate");
  }
  {  // a label's pill under a HUD button: the countdown plate's glass without the stopwatch
    Canvas c(200, 56);
    c.Paint([](float x, float y) { return RoundRect(x, y, 100, 28, 96, 25, 25); }, [](float, float y) {
      return Mix(Hex(0x2A3350, 0.8f), Hex(0x141A2B, 0.8f), y / 56.0f);
    });
    c.Paint([](float x, float y) { return std::abs(RoundRect(x, y, 100, 28, 95, 24, 24)) - 1.2f; },
            [](float, float) { return Hex(0xFFFFFF, 0.35f); });
    ok &= Write(c, dir, "HudPill");
  }
  {  // the tip line's band: dark in the middle, fading out at both ends and edges
    Canvas c(1200, 80);
    c.Wash([](float x, float y) {
             const float ends = Smooth(0, 260, x) * Smooth(0, 260, 1200 - x);
             const float edges = Smooth(0, 14, y) * Smooth(0, 14, 80 - y);
             return 0.62f * ends * edges;
           },
           [](float, float) { return Hex(0x0C1020); });
    ok &= Write(c, dir, "HudTipBar");
  }
  {  // the overlay panels' card: warm paper with a soft shadow and a white edge
    Canvas c(680, 480);
    c.Wash([](float x, float y) { return 0.4f * (1 - Smooth(-6, 14, RoundRect(x, y, 340, 250, 318, 218, 44))); },
           [](float, float) { return Hex(0x000000); });
    c.Paint([](float x, float y) { return RoundRect(x, y, 340, 238, 320, 220, 44); }, [](float, float) { return Hex(0xFFFFFF); });
    c.Paint([](float x, float y) { return RoundRect(x, y, 340, 238, 312, 212, 38); },
            [](float, float y) { return Mix(Hex(0xFFFBEF), Hex(0xF6E6C4), std::clamp((y - 26) / 424.0f, 0.0f, 1.0f)); });
    ok &= Write(c, dir, "HudCard");
  }
  {  // the title ribbon across a card's top, white to be tinted: gold for a win, slate for a loss
    Canvas c(640, 150);
    const Rgba tail = Hex(0xB8B8B8), band = Hex(0xFFFFFF);
    for (const float side : {-1.0f, 1.0f}) {
      const float ex = 320 + side * 310, ix = 320 + side * 230;
      c.Paint([&](float x, float y) {
                return Polygon(x, y, {{ix, 40}, {ex, 40}, {ex - side * 34, 85}, {ex, 130}, {ix, 130}});
              },
              [&](float, float) { return tail; });
    }
    c.Paint([](float x, float y) { return RoundRect(x, y, 320, 72, 250, 52, 10); },
            [&](float, float y) { return Mix(band, Hex(0xE6E6E6), std::clamp((y - 20) / 104.0f, 0.0f, 1.0f)); });
    c.Paint([](float x, float y) { return RoundRect(x, y, 320, 40, 236, 12, 8); }, [](float, float) { return Rgba{1, 1, 1, 0.35f}; });
    ok &= Write(c, dir, "HudRibbon");
  }
  {  // the win's emblem: a gold star with an outline and a shine
    Canvas c(220, 220);
    c.Wash([](float x, float y) { return 0.3f * (1 - Smooth(-2, 12, Star(x, y - 6, 110, 116, 100, 44))); },
           [](float, float) { return Hex(0x000000); });
    c.Paint([](float x, float y) { return Star(x, y, 110, 116, 100, 44) - 6; }, [](float, float) { return Hex(0xC76F00); });
    c.Paint([](float x, float y) { return Star(x, y, 110, 116, 96, 42); },
            [](float, float y) { return Mix(Hex(0xFFEA8A), Hex(0xFFB020), std::clamp((y - 20) / 180.0f, 0.0f, 1.0f)); });
    c.Paint([](float x, float y) { return Sparkle(x, y, 84, 84, 22); }, [](float, float) { return Rgba{1, 1, 1, 0.9f}; });
    ok &= Write(c, dir, "HudStar");
  }
  {  // the loss's emblem: a caught rabbit, crossed-out eyes, on a red disc
    Canvas c(220, 220);
    DiscShadow(c, 110, 116, 96, 0.25f);
    c.Paint([](float x, float y) { return Circle(x, y, 110, 112, 96); }, [](float, float) { return Hex(0xFFFFFF); });
    c.Paint([](float x, float y) { return Circle(x, y, 110, 112, 88); },
            [](float, float y) { return Mix(Hex(0xFF6B6B), Hex(0xD63A4A), y / 220.0f); });
    const auto head = [](float x, float y) {
      const float face = Circle(x, y, 110, 130, 50);
      const float left = Segment(x, y, 86, 96, 72, 42) - 15;
      const float right = Segment(x, y, 134, 96, 148, 42) - 15;
      return std::min({face, left, right});
    };
    c.Paint([&](float x, float y) { return head(x, y) - 4; }, [](float, float) { return Hex(0x7A2030); });
    c.Paint(head, [](float, float) { return Hex(0xFFF4F0); });
    c.Paint([](float x, float y) { return std::min(Segment(x, y, 75, 47, 82, 80), Segment(x, y, 145, 47, 138, 80)) - 5; },
            [](float, float) { return Hex(0xFFB6C1); });
    c.Paint([](float x, float y) {
              float d = 1e9f;
              for (const float ex : {90.0f, 130.0f})
                d = std::min({d, Segment(x, y, ex - 9, 115, ex + 9, 133), Segment(x, y, ex - 9, 133, ex + 9, 115)});
              return d - 3.5f;
            },
            [](float, float) { return Hex(0x3A2030); });
    c.Paint([](float x, float y) { return RoundRect(x, y, 110, 146, 7, 5, 4); }, [](float, float) { return Hex(0xFF7A90); });
    ok &= Write(c, dir, "HudCaught");
  }
  {  // the hint overlay's emblem: the glowing red arrow the hint puts over the hidden AI
    Canvas c(160, 160);
    c.Wash([](float x, float y) { return 0.55f * (1 - Smooth(10, 72, std::hypot(x - 80, y - 84))); },
           [](float, float) { return Hex(0xFF5A5A); });
    const auto arrow = [](float x, float y) {
      const float shaft = RoundRect(x, y, 80, 58, 17, 32, 5);
      const float head = Polygon(x, y, {{34, 80}, {126, 80}, {80, 134}});
      return std::min(shaft, head);
    };
    c.Paint([&](float x, float y) { return arrow(x, y) - 5; }, [](float, float) { return Hex(0xFFFFFF); });
    c.Paint(arrow, [](float, float y) { return Mix(Hex(0xFF5252), Hex(0xC4161C), y / 160.0f); });
    ok &= Write(c, dir, "HudArrow");
  }
  return ok;
}

}  // namespace sprites
