// A canvas that scales with the screen: laid out at 1280x720, scaled by the shorter sides, so
// corner-anchored nodes stay in their corners, centred ones in the centre, taps still land on
// what is drawn, and world positions stay screen pixels.
#include "ui_fixture.h"

#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace burrow::testing {
namespace {

class CanvasScalerTest : public UiTest {
 protected:
  CanvasScalerTest() {
    Build(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleWithScreen": true}],
      "children": [
        {"name": "TopRight", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
          "anchoredPosition": [-150, -100], "sizeDelta": [100, 60]}, {"type": "Image"}]},
        {"name": "Centre", "components": [{"type": "RectTransform", "sizeDelta": [380, 118]}, {"type": "Image"}]},
        {"name": "BottomLeft", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "anchoredPosition": [100, 80], "sizeDelta": [120, 120]}, {"type": "Image"}]},
        {"name": "Stretched", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}]}]})");
  }
  Vec2 At(const std::string& name) { return Vec2(Named(name).transform().position()); }
  UiRect ScreenRect(const std::string& name) { return Named(name).GetComponent<RectTransform>()->screenRect(); }
};

void ExpectNear(Vec2 got, Vec2 expected, const char* what) {
  EXPECT_NEAR(got.x, expected.x, 1e-2f) << what;
  EXPECT_NEAR(got.y, expected.y, 1e-2f) << what;
}

TEST_F(CanvasScalerTest, CornersStayInCornersOnEveryShape) {
  struct Case {
    Vec2 screen;
    float scale;
  };
  for (const Case& c : {Case{{1280, 720}, 1.0f}, Case{{2400, 1080}, 1.5f}, Case{{1024, 768}, 768.f / 720.f},
                        Case{{720, 1280}, 1.0f}}) {
    SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
    ui().SetScreenSize(c.screen);
    EXPECT_NEAR(Named("Canvas").GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-5f);
    ExpectNear(At("TopRight"), c.screen - Vec2(150, 100) * c.scale, "top-right corner");
    ExpectNear(At("Centre"), c.screen * 0.5f, "centre");
    ExpectNear(At("BottomLeft"), Vec2(100, 80) * c.scale, "bottom-left corner");
    ExpectNear(ScreenRect("Centre").size(), Vec2(380, 118) * c.scale, "a centred button grows with the screen");
    const UiRect whole = ScreenRect("Stretched");
    ExpectNear(whole.min, Vec2(0), "a stretched node covers the screen");
    ExpectNear(whole.max, c.screen, "a stretched node covers the screen");
    // A tap where the button is drawn hits it.
    const Graphic* hit = ui().Raycast(c.screen - Vec2(150, 100) * c.scale);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->node().name(), "TopRight");
  }
}

}  // namespace
}  // namespace burrow::testing
