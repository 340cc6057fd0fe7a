// A canvas that scales with the screen: laid out at 1280x720, scaled by the shorter sides, so
// corner-anchored nodes stay in their corners, centred ones in the centre, taps still land on
// what is drawn, and world positions stay screen pixels. With a notch's insets, anchored
// content keeps inside the safe area and stretched backgrounds still fill the window.
#include "ui_fixture.h"

#include "platform/engine/content.h"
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

TEST_F(CanvasScalerTest, AMinimumWidthShrinksOnlyNarrowScreens) {
  Named("Canvas").GetComponent<Canvas>()->Deserialize(ContentFields(nlohmann::json{{"minimumWidth", 960}}, "test", ""));
  struct Case {
    Vec2 screen;
    float scale;
  };
  // Landscape screens down to 4:3 keep the shorter side's scale; a portrait one fits 960 across.
  for (const Case& c : {Case{{2400, 1080}, 1.5f}, Case{{1024, 768}, 768.f / 720.f}, Case{{720, 1280}, 0.75f}}) {
    SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
    ui().SetScreenSize(c.screen);
    EXPECT_NEAR(Named("Canvas").GetComponent<Canvas>()->scaleFactor(), c.scale, 1e-5f);
    ExpectNear(At("TopRight"), c.screen - Vec2(150, 100) * c.scale, "top-right corner");
    ExpectNear(ScreenRect("Stretched").max, c.screen, "a stretched node covers the screen");
    EXPECT_GE(ScreenRect("Stretched").size().x / c.scale, 960 - 1e-2f) << "960 design units fit across";
  }
}

// The game's panels: a full-screen panel with a background, buttons anchored in its corners, a
// joystick in a stretched touch area and a centred card.
class SafeAreaTest : public UiTest {
 protected:
  void BuildPanel(bool scaleWithScreen) {
    Build(std::string(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleWithScreen": )") +
          (scaleWithScreen ? "true" : "false") + R"(}],
      "children": [{"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}, {"type": "Image"}],
        "children": [
          {"name": "TopLeft", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
            "anchoredPosition": [76, -70], "sizeDelta": [104, 104]}, {"type": "Image"}]},
          {"name": "TopRight", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
            "anchoredPosition": [-76, -70], "sizeDelta": [104, 104]}, {"type": "Image"}]},
          {"name": "Ground", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 210]}, {"type": "Image"}]},
          {"name": "TouchArea", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.45, 0.75],
            "sizeDelta": [0, 0]}, {"type": "Image"}],
            "children": [{"name": "Stick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
              "anchoredPosition": [200, 180], "sizeDelta": [300, 300]}, {"type": "Image"}]}]},
          {"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [600, 424]}, {"type": "Image"}]}]}]})");
  }
  UiRect ScreenRect(const std::string& name) { return Named(name).GetComponent<RectTransform>()->screenRect(); }
  Vec2 At(const std::string& name) { return Vec2(Named(name).transform().position()); }
};

TEST_F(SafeAreaTest, AnchoredContentClearsTheNotchWhileBackgroundsFillTheWindow) {
  BuildPanel(true);
  struct Case {
    const char* what;
    Vec2 screen;
    ScreenInsets insets;
  };
  // A landscape phone with its notch on the left, the same turned the other way with a
  // home-bar inset below, and a portrait phone with its notch on top.
  for (const Case& c : {Case{"notch left", {2400, 1080}, {132, 0, 0, 0}},
                        Case{"notch right, bar below", {2400, 1080}, {0, 0, 132, 63}},
                        Case{"portrait, notch on top", {1080, 2400}, {0, 140, 0, 0}}}) {
    SCOPED_TRACE(c.what);
    ui().SetScreenSize(c.screen);
    ui().SetSafeArea({});
    const float scale = Named("Canvas").GetComponent<Canvas>()->scaleFactor();
    const Vec2 topLeft = At("TopLeft"), topRight = At("TopRight"), stick = At("Stick"), card = At("Card");
    ui().SetSafeArea(c.insets);
    Frames(1);

    const Vec2 lowShift(c.insets.left, c.insets.bottom), highShift(-c.insets.right, -c.insets.top);
    ExpectNear(At("TopLeft"), topLeft + Vec2(lowShift.x, highShift.y), "a top-left button moves in by the insets");
    ExpectNear(At("TopRight"), topRight + highShift, "a top-right button moves in by the insets");
    ExpectNear(At("Stick"), stick + lowShift, "a joystick in a stretched area clears the notch too");
    ExpectNear(At("Card"), card + (lowShift + highShift) * 0.5f, "a centred card sits in the safe area's centre");
    ExpectNear(ScreenRect("TopLeft").size(), Vec2(104) * scale, "buttons keep their size");
    const UiRect safe{lowShift, c.screen + highShift};
    for (const char* button : {"TopLeft", "TopRight", "Stick"}) {
      const UiRect r = ScreenRect(button);
      EXPECT_TRUE(safe.Contains(r.min) && safe.Contains(r.max)) << button << " is inside the safe area";
    }
    // Backgrounds: the panel still covers the window, the ground strip its whole width.
    ExpectNear(ScreenRect("Panel").min, Vec2(0), "the background fills the window");
    ExpectNear(ScreenRect("Panel").max, c.screen, "the background fills the window");
    ExpectNear(Vec2(ScreenRect("Ground").min.x, ScreenRect("Ground").max.x), Vec2(0, c.screen.x), "the ground spans the width");
    ExpectNear(Vec2(ScreenRect("TouchArea").min), Vec2(0), "the touch area still starts at the corner");
    // A tap where the moved button is drawn reaches it.
    const Graphic* hit = ui().Raycast(ScreenRect("TopLeft").center());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->node().name(), "TopLeft");
  }
}

TEST_F(SafeAreaTest, InsetsApplyOnlyWhereTheyCanAndOnlyToScalingCanvases) {
  BuildPanel(false);
  ui().SetScreenSize({2400, 1080});
  const Vec2 fixed = At("TopLeft");
  ui().SetSafeArea({132, 0, 0, 0});
  Frames(1);
  ExpectNear(At("TopLeft"), fixed, "a canvas laid out in pixels ignores the insets");

  world().Destroy(Named("Canvas"));
  Frames(1);
  BuildPanel(true);
  ui().SetSafeArea({});
  Frames(1);
  const Vec2 topLeft = At("TopLeft");
  // A pair of insets that leaves no room between them is dropped; negative ones count as 0.
  ui().SetSafeArea({1300, -40, 1200, 0});
  Frames(1);
  ExpectNear(At("TopLeft"), topLeft, "insets wider than the screen are dropped");
  ui().SetSafeArea({132, 0, 0, 0});
  Frames(1);
  ExpectNear(At("TopLeft"), topLeft + Vec2(132, 0), "the insets given later apply");
  ui().SetSafeArea({});
  Frames(1);
  ExpectNear(At("TopLeft"), topLeft, "and clearing them puts the button back");
}

}  // namespace
}  // namespace burrow::testing
