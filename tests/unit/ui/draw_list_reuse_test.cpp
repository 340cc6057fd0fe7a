// An idle UI hands the renderer the list it built last (same version, nothing walked or
// uploaded again); whatever changes after idle frames shows in the very next list.
#include "ui_fixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace burrow::testing {
namespace {

// A HUD-like screen: a panel in a canvas group holding a joystick base and its knob, a
// countdown text and a second canvas with a badge drawn over the first.
class DrawListReuseTest : public UiTest {
 protected:
  void SetUp() override {
    Build(CanvasJson(R"([
      {"name": "Panel", "components": [)" + RectJson(0, 0, 400, 300) + R"(, {"type": "CanvasGroup"}], "children": [
        {"name": "Base", "components": [)" + RectJson(20, 20, 200, 200) + R"(, {"type": "Image", "color": "#808080"}],
         "children": [{"name": "Knob", "components": [)" + RectJson(75, 75, 50, 50) + R"(, {"type": "Image"}]}]},
        {"name": "Bar", "components": [)" + RectJson(240, 20, 100, 20) +
                     R"(, {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal"}]},
        {"name": "Countdown", "components": [)" + RectJson(240, 200, 150, 60) + R"(, {"type": "Text", "text": "60"}]}]}
    ])"));
    Node& overlay = Build(R"({"name": "Overlay", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"name": "Badge", "components": [)" + RectJson(20, 20, 60, 60) + R"(, {"type": "Image"}]}]})");
    overlay.GetComponent<Canvas>()->SetSortingOrder(1);
    try {
      ui().font();
      hasFont_ = true;
    } catch (const EngineError&) {
    }
  }

  // The list as plain data, to compare one frame's with another's.
  std::vector<std::pair<const UiTexture*, std::vector<UiVertex>>> Snapshot() {
    const UiDrawList& list = ui().BuildDrawList();
    std::vector<std::pair<const UiTexture*, std::vector<UiVertex>>> out;
    for (const UiBatch& batch : list.batches) out.emplace_back(batch.texture, batch.vertices);
    return out;
  }
  static bool Same(const std::vector<std::pair<const UiTexture*, std::vector<UiVertex>>>& a,
                   const std::vector<std::pair<const UiTexture*, std::vector<UiVertex>>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].first != b[i].first || a[i].second.size() != b[i].second.size()) return false;
      for (std::size_t v = 0; v < a[i].second.size(); ++v) {
        const UiVertex &x = a[i].second[v], &y = b[i].second[v];
        if (x.position != y.position || x.uv != y.uv || x.colour != y.colour) return false;
      }
    }
    return true;
  }
  Image& ImageOf(const char* node) { return *Named(node).GetComponent<Image>(); }

  bool hasFont_ = false;
};

TEST_F(DrawListReuseTest, IdleFramesKeepTheListAndItsVersion) {
  Frames(2);
  const UiDrawList& list = ui().BuildDrawList();
  const std::uint64_t version = list.version();
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    EXPECT_EQ(&ui().BuildDrawList(), &list);
    EXPECT_EQ(ui().BuildDrawList().version(), version);
  }
  // Setting what is already there is no change either (the countdown writes its text each frame).
  ImageOf("Knob").SetColor(ImageOf("Knob").color());
  Named("Countdown").GetComponent<Text>()->SetText("60");
  EXPECT_EQ(ui().BuildDrawList().version(), version);
}

TEST_F(DrawListReuseTest, AChangeAfterIdleFramesShowsInTheNextList) {
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"colour", [&] { ImageOf("Base").SetColor({1, 0, 0, 1}); }},
      {"alpha", [&] { ImageOf("Base").SetAlpha(0.5f); }},
      {"tint", [&] { ImageOf("Knob").SetTint({0.5f, 0.5f, 0.5f, 1}); }},
      {"fill", [&] { ImageOf("Bar").SetFillAmount(0.25f); }},
      {"knob moved by its transform", [&] { Named("Knob").transform().SetLocalPosition({130, 110, 0}); }},
      {"knob's anchored position", [&] { Named("Knob").GetComponent<RectTransform>()->SetAnchoredPosition({10, 10}); }},
      {"parent moved", [&] { Named("Base").transform().Translate({5, 0, 0}); }},
      {"size", [&] { Named("Base").GetComponent<RectTransform>()->SetSizeDelta({150, 150}); }},
      {"group alpha", [&] { Named("Panel").GetComponent<CanvasGroup>()->SetAlpha(0.3f); }},
      {"canvas order", [&] { Named("Overlay").GetComponent<Canvas>()->SetSortingOrder(-1); }},
      {"countdown text", [&] {
         if (hasFont_) Named("Countdown").GetComponent<Text>()->SetText("59");
         else ImageOf("Base").SetColor({0, 1, 0, 1});  // no font here: the text draws nothing
       }},
      // Each leaves its node out of what follows.
      {"deactivated", [&] { Named("Knob").SetActive(false); }},
      {"disabled", [&] { ImageOf("Badge").SetEnabled(false); }},
      {"destroyed", [&] { world().Destroy(Named("Bar")); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Frames(2);
    const auto before = Snapshot();
    const std::uint64_t version = ui().BuildDrawList().version();
    Frames(1);
    ASSERT_EQ(ui().BuildDrawList().version(), version);  // idle
    change();
    Frames(1);
    EXPECT_NE(ui().BuildDrawList().version(), version);
    EXPECT_FALSE(Same(Snapshot(), before));
  }
}

TEST_F(DrawListReuseTest, ADraggedKnobRedrawsEveryFrameItMoves) {
  Frames(1);
  Node& knob = Named("Knob");
  float drawnX = -1;
  for (int frame = 0; frame < 5; ++frame) {
    knob.transform().SetLocalPosition(knob.transform().localPosition() + Vec3(3, 0, 0));
    Frames(1);
    const UiDrawList& list = ui().BuildDrawList();
    // The knob is the base's child: its quad comes right after the base's in the first batch.
    ASSERT_FALSE(list.batches.empty());
    ASSERT_GE(list.batches[0].vertices.size(), 8u);
    const float x = list.batches[0].vertices[4].position.x;
    EXPECT_NEAR(x, Named("Knob").GetComponent<RectTransform>()->screenRect().min.x, 1e-3f);
    EXPECT_GT(x, drawnX);
    drawnX = x;
  }
}

}  // namespace
}  // namespace burrow::testing
