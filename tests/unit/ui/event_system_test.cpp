#include "ui_fixture.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

using ::testing::ElementsAre;

// Two overlapping images A (drawn first) and B (drawn on top, half over A), each with a
// probe; B's label child is a non-target text.
class RoutingTest : public UiTest {
 protected:
  void SetUp() override {
    Build(CanvasJson(R"([
      {"name": "A", "components": [)" + RectJson(0, 0, 200, 100) + R"(, {"type": "Image"}]},
      {"name": "B", "components": [)" + RectJson(100, 0, 200, 100) + R"(, {"type": "Image"}],
       "children": [{"name": "Label", "components": [)" + RectJson(0, 0, 300, 300) + R"(, {"type": "Text", "text": "B"}]}]}
    ])"));
    Named("A").AddComponent<PointerProbe>(&journal, "A");
    Named("B").AddComponent<PointerProbe>(&journal, "B");
  }
  std::vector<std::string> journal;
};

TEST_F(RoutingTest, TopmostTargetGetsDownUpAndClick) {
  Tap({150, 50});  // under both: B is on top
  EXPECT_THAT(journal, ElementsAre("B.down", "B.up", "B.click"));
  journal.clear();
  Tap({50, 50});  // A only
  EXPECT_THAT(journal, ElementsAre("A.down", "A.up", "A.click"));
  journal.clear();
  Tap({600, 600});  // nothing, and the text is no target
  EXPECT_TRUE(journal.empty());
}

TEST_F(RoutingTest, DragAndUpStayWithThePressedComponent) {
  input().PointerDown(0, {250, 50});  // B
  Frames(1);
  EXPECT_TRUE(events().IsPointerOverUI(0));
  input().PointerMove(0, {50, 50});  // now over A only
  Frames(1);
  input().PointerMove(0, {60, 40});
  Frames(1);
  input().PointerUp(0, {60, 40});
  Frames(1);
  // No click: the finger lifted over A, not over B.
  EXPECT_THAT(journal, ElementsAre("B.down", "B.drag", "B.drag", "B.up"));
  EXPECT_EQ(Named("B").GetComponent<PointerProbe>()->lastDrag, Vec2(60, 40));
  Frames(1);  // the lifted finger is gone
  EXPECT_FALSE(events().IsPointerOverUI(0));
}

TEST_F(RoutingTest, FingersAreRoutedApart) {
  input().PointerDown(0, {50, 50});
  input().PointerDown(1, {250, 50});
  Frames(1);
  input().PointerUp(1, {250, 50});
  Frames(1);
  input().PointerUp(0, {50, 50});
  Frames(1);
  EXPECT_THAT(journal, ElementsAre("A.down", "B.down", "B.up", "B.click", "A.up", "A.click"));
}

TEST_F(RoutingTest, EventsGoToTheNearestHandlerAboveTheHit) {
  // The label becomes a target: its press belongs to B, the nearest handler above it.
  Named("Label").GetComponent<Text>()->SetRaycastTarget(true);
  Tap({350, 250});  // over the label only
  EXPECT_THAT(journal, ElementsAre("B.down", "B.up", "B.click"));
}

TEST_F(RoutingTest, BlockingOffPassesInputToWhatLiesBelow) {
  auto& group = Named("B").AddComponent<CanvasGroup>();
  group.SetBlocksRaycasts(false);
  Tap({150, 50});
  EXPECT_THAT(journal, ElementsAre("A.down", "A.up", "A.click"));
}

TEST_F(RoutingTest, AFailingHandlerIsLoggedAndTheFrameGoesOn) {
  auto& button = Named("B").AddComponent<Button>();
  std::vector<int> calls;
  button.onClick().AddListener([&] { calls.push_back(1); });
  button.onClick().AddListener([&] { throw EngineError("boom"); });
  button.onClick().AddListener([&] { calls.push_back(3); });
  Tap({250, 50});
  EXPECT_THAT(calls, ElementsAre(1, 3));  // in the order added, the failure in between logged
  EXPECT_FALSE(log_.Matching("boom").empty());
}

TEST_F(RoutingTest, ButtonTintsWhilePressedAndNotWhenNotInteractable) {
  auto& button = Named("B").AddComponent<Button>();
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  const auto image = Named("B").GetComponent<Image>();
  input().PointerDown(0, {250, 50});
  Frames(1);
  EXPECT_EQ(image->tint(), button.pressedColor());
  input().PointerUp(0, {250, 50});
  Frames(1);
  EXPECT_EQ(image->tint(), button.normalColor());
  EXPECT_EQ(clicks, 1);
  button.SetInteractable(false);
  Tap({250, 50});
  EXPECT_EQ(clicks, 1);
  // A target that stops taking hits (a cooling skill) cannot be pressed either; A gets it.
  button.SetInteractable(true);
  image->SetRaycastTarget(false);
  Tap({150, 50});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(journal.back(), "A.click");
}

}  // namespace
}  // namespace burrow::testing
