/*
 * Checks how nested canvas groups combine for drawing, hit testing and buttons. Each test starts
 * from the same freshly built tree, changes a group through the handles taken in SetUp, then reads
 * the outcome from the draw list, a raycast or a tap.
 */
#include "ui_fixture.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

// Outer group (alpha 0.5) > inner group (alpha 0.4) > image; a second image beneath them.
class GroupTest : public UiTest {
 protected:
  void SetUp() override {
    // All the rects coincide: Inner is stretched over Outer, and the images are both 200 by 200 at
    // the origin. So one point lies on both images, and only draw order and group state decide
    // which is hit.
    Build(CanvasJson(R"([
      {"name": "Below", "components": [)" + RectJson(0, 0, 200, 200) + R"(, {"type": "Image"}]},
      {"name": "Outer", "components": [)" + RectJson(0, 0, 200, 200) + R"(, {"type": "CanvasGroup", "alpha": 0.5}],
       "children": [
        {"name": "Inner", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                         {"type": "CanvasGroup", "alpha": 0.4}],
         "children": [{"name": "Top", "components": [)" + RectJson(0, 0, 200, 200) + R"(, {"type": "Image", "color": [1, 1, 1, 0.5]}]}]}
       ]}
    ])"));
    outer = Named("Outer").GetComponent<CanvasGroup>();
    inner = Named("Inner").GetComponent<CanvasGroup>();
  }
  Handle<CanvasGroup> outer, inner;
};

TEST_F(GroupTest, AlphaMultipliesDownTheTree) {
  EXPECT_FLOAT_EQ(EffectiveGroupState(Named("Top")).alpha, 0.5f * 0.4f);
  const UiDrawList& list = ui().BuildDrawList();
  ASSERT_EQ(list.batches.size(), 1u);  // both images share the sprite atlas
  ASSERT_EQ(list.batches[0].vertices.size(), 8u);
  EXPECT_FLOAT_EQ(list.batches[0].vertices[0].colour.w, 1.f);            // Below
  // An image gives four vertices, so index 4 starts Top's quad: 0.5 × 0.4 × 0.5 = 0.1.
  EXPECT_FLOAT_EQ(list.batches[0].vertices[4].colour.w, 0.5f * 0.4f * 0.5f);  // Top: own alpha × groups

  outer->SetAlpha(0);  // hidden panels cost no quads
  EXPECT_EQ(ui().BuildDrawList().batches[0].vertices.size(), 4u);
  // Alpha is clamped on the way in, so 7 reads back as 1.
  outer->SetAlpha(7);
  EXPECT_FLOAT_EQ(outer->alpha(), 1.f);
}

TEST_F(GroupTest, BlockingOffAnywhereAboveLetsInputThrough) {
  const Vec2 point{100, 100};
  struct Case {
    bool outerBlocks, innerBlocks;
    const char* hit;
  };
  // Both groups must block for Top to be hit. Below sits under no group, so it catches the point
  // in the other three cases.
  for (const Case& c : {Case{true, true, "Top"}, Case{false, true, "Below"}, Case{true, false, "Below"}, Case{false, false, "Below"}}) {
    outer->SetBlocksRaycasts(c.outerBlocks);
    inner->SetBlocksRaycasts(c.innerBlocks);
    Graphic* hit = ui().Raycast(point);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->node().name(), c.hit) << c.outerBlocks << c.innerBlocks;
  }
  // A hidden panel (alpha 0, not blocking) is invisible to input; alpha alone does not pass it.
  outer->SetAlpha(0);
  // The loop ends with both groups switched off, so they are turned on again to leave alpha as the
  // only difference.
  outer->SetBlocksRaycasts(true);
  inner->SetBlocksRaycasts(true);
  EXPECT_EQ(ui().Raycast(point)->node().name(), "Top");
}

TEST_F(GroupTest, InteractableOffDisablesButtonsBelow) {
  auto& button = Named("Top").AddComponent<Button>();
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  inner->SetInteractable(false);
  Tap({100, 100});
  EXPECT_EQ(clicks, 0);
  // The tint is read before the group is switched back on, while the button is still disabled.
  EXPECT_EQ(Named("Top").GetComponent<Image>()->tint(), button.disabledColor());
  inner->SetInteractable(true);
  Tap({100, 100});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace burrow::testing
