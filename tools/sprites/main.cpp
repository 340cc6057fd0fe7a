// Writes the UI sprites (front end, battle HUD and its panels) as PNGs into <dir>: drawn
// from signed distances, so the edges are smooth and every run gives the same bytes.
//
//   burrow_sprites_gen build/content/UI
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "paint.h"

#include <cstdio>
#include <filesystem>

namespace {

using namespace sprites;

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
  const float th = s * 0.09f;
  c.Paint([&](float x, float y) {
            const float a = Segment(x, y, cx - s * 0.38f, cy, cx - s * 0.1f, cy + s * 0.28f);
            const float b = Segment(x, y, cx - s * 0.1f, cy + s * 0.28f, cx + s * 0.42f, cy - s * 0.3f);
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
  ok &= DrawHudSprites(dir);
  if (!ok) {
    std::fprintf(stderr, "could not write the sprites into %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
