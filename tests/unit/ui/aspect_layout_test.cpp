// Portrait placements: which placement a screen takes, how a partial portrait object fills in
// from the landscape fields, and a panel turning between the shapes with its nodes following,
// what code moved them by kept, and the landscape placement exactly as before.
#include "ui_fixture.h"

#include "platform/engine/content.h"
#include "platform/ui/aspect_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace burrow::testing {
namespace {

// Allows a hundredth of a pixel per axis, enough to absorb float rounding from the scale factors.
// Both checks are EXPECT, so a miss on x still reports y and the test carries on.
void ExpectNear(Vec2 got, Vec2 expected, const char* what) {
  EXPECT_NEAR(got.x, expected.x, 1e-2f) << what;
  EXPECT_NEAR(got.y, expected.y, 1e-2f) << what;
}

TEST(AspectLayoutTest, APortraitScreenTakesThePortraitPlacementAndOnlyIt) {
  // The default RectPlacement is the fallback for fields the JSON leaves out. The top level gives
  // no scale, so the landscape scale of 1 checked below comes from that default, while 0.7 comes
  // from the portrait object.
  const AspectLayout layout = AspectLayout::Read(
      ContentFields(nlohmann::json::parse(R"({"anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-350, 140],
        "sizeDelta": [150, 150], "portrait": {"anchoredPosition": [-310, 130], "scale": 0.7}})"), "test", ""),
      RectPlacement{});
  ASSERT_TRUE(layout.hasPortrait());
  struct Case {
    Vec2 screen;
    bool portrait;
  };
  // Taller than wide is portrait; a square screen and every landscape one keep the landscape.
  for (const Case& c : {Case{{1280, 720}, false}, Case{{844, 390}, false}, Case{{800, 800}, false},
                        Case{{390, 844}, true}, Case{{430, 932}, true}, Case{{799, 800}, true}}) {
    SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
    EXPECT_EQ(IsPortraitScreen(c.screen), c.portrait);
    const RectPlacement& placed = layout.For(c.screen);
    ExpectNear(placed.anchoredPosition, c.portrait ? Vec2(-310, 130) : Vec2(-350, 140), "position");
    EXPECT_FLOAT_EQ(placed.scale, c.portrait ? 0.7f : 1.0f);
    // The fields the portrait object leaves out are the landscape ones.
    ExpectNear(placed.anchorMin, Vec2(1, 0), "anchors");
    ExpectNear(placed.sizeDelta, Vec2(150), "size");
  }

  const AspectLayout plain = AspectLayout::Read(
      ContentFields(nlohmann::json::parse(R"({"anchoredPosition": [0, -20]})"), "test", ""), RectPlacement{});
  EXPECT_FALSE(plain.hasPortrait());
  EXPECT_EQ(plain.For({390, 844}), plain.For({1280, 720})) << "no portrait object: one placement everywhere";
  // A scale of zero is refused while the content is read. The missing landscape fields are not the
  // cause, since they fall back to the defaults passed in.
  EXPECT_THROW(AspectLayout::Read(ContentFields(nlohmann::json::parse(R"({"portrait": {"scale": 0}})"), "test", ""),
                                  RectPlacement{}),
               ContentError);
}

// Each node under the stretched Panel covers one case: Door overrides only its position, Row its
// anchors, Card only its scale, and Plain nothing. Label has no portrait object either, but its
// parent Row does.
class PortraitPanelTest : public UiTest {
 protected:
  PortraitPanelTest() {
    // The canvas's portrait object has to reset minimumWidth to 0. If the landscape 960 carried
    // over, a 390 wide screen would scale by 390/960, about 0.41, instead of 390/720, about 0.54.
    Build(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "scaleWithScreen": true,
        "minimumWidth": 960, "portrait": {"referenceResolution": [720, 1280], "minimumWidth": 0, "minimumHeight": 1280}}],
      "children": [{"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0]}],
        "children": [
          {"name": "Door", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
            "anchoredPosition": [-350, 140], "sizeDelta": [150, 150], "portrait": {"anchoredPosition": [-310, 130]}},
            {"type": "Image"}]},
          {"name": "Row", "components": [{"type": "RectTransform", "anchoredPosition": [-230, 40], "sizeDelta": [400, 130],
            "portrait": {"anchorMin": [0.5, 0.2], "anchorMax": [0.5, 0.2], "anchoredPosition": [0, 0]}}],
            "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
              "anchoredPosition": [20, -10], "sizeDelta": [100, 40]}, {"type": "Image"}]}]},
          {"name": "Card", "components": [{"type": "RectTransform", "sizeDelta": [1000, 620], "portrait": {"scale": 0.7}},
            {"type": "Image"}]},
          {"name": "Plain", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
            "anchoredPosition": [-76, -70], "sizeDelta": [104, 104]}, {"type": "Image"}]}]}]})");
  }
  // Positions are in screen pixels with y growing upwards, so an anchor of [1, 0] is the
  // bottom-right corner.
  Vec2 At(const std::string& name) { return Vec2(Named(name).transform().position()); }
  UiRect ScreenRect(const std::string& name) { return Named(name).GetComponent<RectTransform>()->screenRect(); }
  void Turn(Vec2 screen) {
    ui().SetScreenSize(screen);
    Frames(1);
  }
};

TEST_F(PortraitPanelTest, NodesFollowTheScreenAsItTurnsAndComeBackExactly) {
  Turn({1280, 720});
  // These landscape positions are recorded before any turn, as the reference for the return to
  // 1280x720 further down.
  const Vec2 door = At("Door"), row = At("Row"), label = At("Label"), card = At("Card"), plain = At("Plain");
  ExpectNear(door, Vec2(1280 - 350, 140), "landscape door");

  Turn({390, 844});
  // Width decides here: 390/720 is about 0.54, while the minimum height would allow 844/1280,
  // about 0.66. The smaller one wins.
  const float scale = 390.f / 720.f;  // the portrait design width across the screen
  EXPECT_NEAR(Named("Canvas").GetComponent<Canvas>()->scaleFactor(), scale, 1e-5f);
  ExpectNear(At("Door"), Vec2(390 - 310 * scale, 130 * scale), "the door takes its portrait place");
  ExpectNear(At("Row"), Vec2(195, 844 * 0.2f), "new anchors, new position");
  // Row is 400x130 around its centre, so its top-left corner lies at (-200, 65) from its position.
  // Label sits (20, -10) from that corner, giving (-180, 55) design units before scaling.
  ExpectNear(At("Label"), At("Row") + Vec2(-200 + 20, 65 - 10) * scale, "a child follows its parent's new rect");
  // 1000 * 0.7 * 0.54 is about 379 pixels, inside the 390 available. Without the portrait scale it
  // would be about 542 and overflow.
  ExpectNear(ScreenRect("Card").size(), Vec2(1000, 620) * 0.7f * scale, "the card shrinks whole to fit across");
  EXPECT_LE(ScreenRect("Card").size().x, 390.f);
  ExpectNear(At("Plain"), Vec2(390, 844) - Vec2(76, 70) * scale, "a node without a portrait object keeps its anchors");

  // Code moves the door (a nudge, as a tween would); the nudge survives the turn back.
  auto doorRect = Named("Door").GetComponent<RectTransform>();
  // The nudge is in design units and is carried as an offset, not as an absolute position:
  // portrait (-310, 130) becomes (-310, 150), and landscape then gives (-350, 160). At landscape
  // scale 1 that is 20 pixels.
  doorRect->SetAnchoredPosition(doorRect->anchoredPosition() + Vec2(0, 20));
  Turn({1280, 720});
  ExpectNear(At("Door"), door + Vec2(0, 20), "landscape again, with the nudge");
  doorRect->SetAnchoredPosition(doorRect->anchoredPosition() - Vec2(0, 20));
  Frames(1);
  ExpectNear(At("Door"), door, "landscape exactly as laid out");
  ExpectNear(At("Row"), row, "row");
  ExpectNear(At("Label"), label, "label");
  ExpectNear(At("Card"), card, "card");
  ExpectNear(ScreenRect("Card").size(), Vec2(1000, 620), "the card's own scale again");
  ExpectNear(At("Plain"), plain, "plain");

  // A portrait tablet lays the phone's design out at least 1280 tall, not 720 across.
  Turn({768, 1024});
  // Height decides here: 1024/1280 is 0.8, below the 768/720 that the width alone would give.
  EXPECT_NEAR(Named("Canvas").GetComponent<Canvas>()->scaleFactor(), 0.8f, 1e-5f);
  ExpectNear(At("Door"), Vec2(768 - 310 * 0.8f, 130 * 0.8f), "tablet door");

  // A tap where the turned button is drawn reaches it.
  Turn({430, 932});
  const Graphic* hit = ui().Raycast(ScreenRect("Door").center());
  // ASSERT stops the test here, because the next line dereferences the hit.
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->node().name(), "Door");
}

TEST_F(PortraitPanelTest, APanelMadeOnAPortraitScreenStartsInItsPortraitPlace) {
  Turn({390, 844});
  // Late is created after the turn, so no later screen change is there to apply its portrait
  // object. It has to be in place from its first layout.
  Build(R"({"name": "Late", "components": [{"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
      "anchoredPosition": [-350, 140], "portrait": {"anchoredPosition": [-100, 100]}}, {"type": "Image"}]})")
      .SetParent(&Named("Panel"), false);
  Frames(1);
  const float scale = 390.f / 720.f;
  ExpectNear(At("Late"), Vec2(390 - 100 * scale, 100 * scale), "made in portrait");
  Turn({1280, 720});
  ExpectNear(At("Late"), Vec2(1280 - 350, 140), "turned to landscape");

  // Built in code: what was set is the landscape placement.
  Node& made = world().CreateNode("Made", &Named("Panel"));
  RectTransform& rect = made.AddComponent<RectTransform>();
  rect.SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  rect.SetAnchoredPosition(Vec2(0, -40));
  // This is called while the screen is landscape, so it must store the portrait placement without
  // moving the node: it stays at 1280/2 = 640 and 720 - 40 = 680.
  rect.SetPortraitPlacement({Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f), Vec2(0, -140), Vec2(680, 64)});
  Frames(1);
  ExpectNear(At("Made"), Vec2(640, 680), "landscape as set");
  Turn({390, 844});
  ExpectNear(At("Made"), Vec2(195, 844 - 140 * scale), "portrait as given");
  Turn({1280, 720});
  // The second turn shows that applying the portrait placement did not overwrite the landscape
  // values set through the setters.
  ExpectNear(At("Made"), Vec2(640, 680), "landscape as set, again");
}

}  // namespace
}  // namespace burrow::testing
