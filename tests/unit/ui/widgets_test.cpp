/*
 * Drives images, dropdowns, sliders, rects and button bindings through a whole engine. Each test
 * builds its nodes from JSON, finds them by name, then changes them directly or sends pointer
 * input. Queued input is delivered as frames run, so a test runs frames, itself or through Tap,
 * before it checks the effect. Results are read from the draw list, from values collected by
 * listeners, from the nodes themselves or from the log.
 */
#include "ui_fixture.h"

#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

#include <gmock/gmock.h>

#include <cmath>

namespace burrow::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(UiTest, FillAmountIsKeptInRange) {
  Build(CanvasJson(R"([{"name": "Bar", "components": [)" + RectJson(0, 0, 200, 100) +
                   R"(, {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 3}]}])"));
  auto image = Named("Bar").GetComponent<Image>();
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
  // NaN has its own row because it compares false with every number, so a clamp made of plain
  // comparisons can let it through; it has to end up as 0.
  for (const auto& [given, kept] : std::vector<std::pair<float, float>>{{-0.5f, 0}, {0.25f, 0.25f}, {1.5f, 1}, {NAN, 0}}) {
    image->SetFillAmount(given);
    EXPECT_FLOAT_EQ(image->fillAmount(), kept) << given;
  }
  image->SetFillAmount(0.5f);
  const auto& quad = ui().BuildDrawList().batches.at(0).vertices;
  ASSERT_EQ(quad.size(), 4u);
  EXPECT_FLOAT_EQ(quad[0].position.x, 0);
  EXPECT_FLOAT_EQ(quad[1].position.x, 100);  // half of the width, from the left
  image->SetFillAmount(0);
  // An amount of 0 must leave out the quad altogether, not draw one of zero width.
  EXPECT_TRUE(ui().BuildDrawList().batches.empty());
}

TEST_F(UiTest, RadialFillCoversItsShareOfTheRect) {
  Build(CanvasJson(R"([{"name": "Cool", "components": [)" + RectJson(0, 0, 100, 100) +
                   R"(, {"type": "Image", "imageType": "Filled", "fillAmount": 0.25}]}])"));
  auto image = Named("Cool").GetComponent<Image>();
  // At octant boundaries the share of the area is the fill amount.
  for (float amount : {0.125f, 0.25f, 0.625f, 1.f}) {
    image->SetFillAmount(amount);
    double area = 0;
    for (const auto& batch : ui().BuildDrawList().batches)
      for (std::size_t q = 0; q < batch.vertices.size(); q += 4) {
        const Vec2 a = batch.vertices[q].position, b = batch.vertices[q + 1].position, c = batch.vertices[q + 2].position,
                   d = batch.vertices[q + 3].position;
        const auto tri = [](Vec2 p, Vec2 q2, Vec2 r) { return 0.5 * ((q2.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q2.y - p.y)); };
        // Each quad is split along its a-c diagonal and the signed halves are added up. A
        // clockwise triangle would subtract, so wrong winding fails the test as well as wrong
        // coverage. At 0.25 the sum must be 2500 of the rect's 10000 square pixels.
        area += tri(a, b, c) + tri(a, c, d);  // counter-clockwise: positive
      }
    EXPECT_NEAR(area, 10000.0 * amount, 1.0) << amount;
  }
}

TEST_F(UiTest, DropdownReportsOnlyRealChanges) {
  Build(CanvasJson(R"([{"name": "Weather", "components": [)" + RectJson(100, 400, 200, 40) +
                   R"(, {"type": "Image"}, {"type": "Dropdown", "options": ["Sunny", "Rainy", "Snow"]}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}])"));
  auto dropdown = Named("Weather").GetComponent<Dropdown>();
  std::vector<int> changes;
  // The listener holds a reference to the vector, so the vector has to outlive every later change
  // of the value.
  dropdown->onValueChanged().AddListener([&](int v) { changes.push_back(v); });
  EXPECT_EQ(Named("Label").GetComponent<Text>()->text(), "Sunny");

  // Opens the list with a tap at the dropdown's centre, (100 + 200/2, 400 + 40/2), then looks the
  // item up by name and taps its own centre, so the test does not depend on where the list is laid
  // out. A failed ASSERT here leaves only the lambda, not the test.
  const auto choose = [&](int index) {
    Tap({200, 420});  // open
    ASSERT_TRUE(dropdown->isExpanded());
    Node* item = world().Find("Item " + std::to_string(index)).TryGet();
    ASSERT_NE(item, nullptr);
    Tap(item->GetComponent<RectTransform>()->screenRect().center());
    Frames(1);
    EXPECT_FALSE(dropdown->isExpanded());
  };
  choose(1);
  choose(2);
  choose(2);  // the same option again says nothing
  choose(0);
  EXPECT_THAT(changes, ElementsAre(1, 2, 0));
  EXPECT_EQ(Named("Label").GetComponent<Text>()->text(), "Sunny");

  // The value is already 0 after the last choice, so this call reports nothing. The single new
  // entry comes from the next call, where 9 becomes 2, the last index of three options.
  dropdown->SetValue(0);
  dropdown->SetValue(9);  // clamped to the last option
  EXPECT_EQ(dropdown->value(), 2);
  EXPECT_THAT(changes, ElementsAre(1, 2, 0, 2));

  // A press outside the open list closes it without a choice.
  Tap({200, 420});
  Tap({1000, 100});
  Frames(1);
  EXPECT_FALSE(dropdown->isExpanded());
  EXPECT_EQ(changes.size(), 4u);
}

TEST_F(UiTest, SliderFollowsTheFingerAndReportsChanges) {
  Build(CanvasJson(R"([{"name": "Volume", "components": [)" + RectJson(100, 100, 200, 20) +
                   R"(, {"type": "Image"}, {"type": "Slider", "value": 0.5, "fillRect": "Fill"}],
      "children": [{"name": "Fill", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}, {"type": "Image"}]}]}])"));
  auto slider = Named("Volume").GetComponent<Slider>();
  std::vector<float> values;
  slider->onValueChanged().AddListener([&](float v) { values.push_back(v); });
  // Half of the slider's 200 px width.
  EXPECT_FLOAT_EQ(Named("Fill").GetComponent<RectTransform>()->size().x, 100);
  // The slider spans x 100 to 300, so a press at 150 gives (150 - 100) / 200 = 0.25 at once,
  // before any move.
  input().PointerDown(0, {150, 110});
  Frames(1);
  input().PointerMove(0, {400, 110});  // past the end: clamped
  Frames(1);
  input().PointerUp(0, {400, 110});
  Frames(1);
  // The release happens where the last move ended, so it must not add a third value.
  EXPECT_THAT(values, ElementsAre(0.25f, 1.f));
  slider->SetValue(1);
  EXPECT_EQ(values.size(), 2u);
  EXPECT_FLOAT_EQ(Named("Fill").GetComponent<RectTransform>()->size().x, 200);
}

TEST_F(UiTest, ScreenPointsConvertIntoARect) {
  // A 200×100 rect with its pivot at the centre, anchored to the canvas's top-right corner.
  Build(CanvasJson(R"([{"name": "Area", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
      "pivot": [0.5, 0.5], "anchoredPosition": [-150, -100], "sizeDelta": [200, 100]}]}])"));
  auto area = Named("Area").GetComponent<RectTransform>();
  // The position is that of the pivot: the canvas's top-right corner (1280, 720) plus the anchored
  // offset (-150, -100).
  EXPECT_EQ(Vec2(area->transform().position()), Vec2(1280 - 150, 720 - 100));
  struct Case {
    Vec2 screen, local;
  };
  // Local points are measured from the pivot at (1130, 620), so the lower-left corner (1030, 570)
  // becomes (-100, -50). The last point lies 60 above the pivot, beyond the rect's half height of
  // 50: the conversion still succeeds, since its result does not say whether the point is inside.
  for (const Case& c : {Case{{1130, 620}, {0, 0}}, Case{{1030, 570}, {-100, -50}}, Case{{1230, 680}, {100, 60}}}) {
    Vec2 local;
    ASSERT_TRUE(ScreenPointToLocalPointInRectangle(*area, c.screen, local));
    EXPECT_EQ(local, c.local);
  }
  // The lower-left corner itself counts as inside; one pixel further left does not.
  EXPECT_TRUE(area->ContainsScreenPoint({1030, 570}));
  EXPECT_FALSE(area->ContainsScreenPoint({1029, 570}));

  // The anchors hold through a resize: still 150, 100 from the top-right corner.
  ui().SetScreenSize({800, 600});
  EXPECT_EQ(Vec2(area->transform().position()), Vec2(800 - 150, 600 - 100));
  EXPECT_EQ(area->anchoredPosition(), Vec2(-150, -100));

  // A degenerate (zero-scale) rect has no local point.
  area->transform().SetLocalScale({0, 0, 1});
  Vec2 local;
  EXPECT_FALSE(ScreenPointToLocalPointInRectangle(*area, {1, 1}, local));
}

TEST_F(UiTest, ChildPositionsFollowTheTransform) {
  // A joystick-like move: the knob's world position is set directly and read back in pixels.
  Build(CanvasJson(R"([{"name": "Base", "components": [)" + RectJson(200, 200, 300, 300) + R"(],
      "children": [{"name": "Knob", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]}]}]}])"));
  auto knob = Named("Knob").GetComponent<RectTransform>();
  EXPECT_EQ(Vec2(knob->transform().position()), Vec2(350, 350));  // the base's centre
  knob->transform().SetPosition({400, 300, 0});
  Frames(1);  // a layout pass leaves a moved node where it was put
  EXPECT_EQ(Vec2(knob->transform().position()), Vec2(400, 300));
  // The world move shows up in the anchored offset, measured from the base's centre at (350, 350):
  // 400 - 350 = 50 and 300 - 350 = -50.
  EXPECT_EQ(knob->anchoredPosition(), Vec2(50, -50));
}

}  // namespace
}  // namespace burrow::testing

namespace burrow::testing {
namespace {

// Answers the "Hide" message by appending its argument to a vector that the caller owns and must
// keep alive as long as messages can arrive. The argument comes as a string_view, so it is copied
// into a string before it is stored.
class Receiver : public Component {
  BURROW_COMPONENT(Receiver)
 public:
  explicit Receiver(std::vector<std::string>* got) {
    OnMessage("Hide", [got](std::string_view argument) { got->push_back("Hide:" + std::string(argument)); });
  }
};

TEST_F(UiTest, TemplatesBindClicksToMessagesAndLogLines) {
  Build(CanvasJson(R"([
    {"name": "Panel", "components": [{"type": "RectTransform"}]},
    {"name": "Close", "components": [)" + RectJson(0, 0, 100, 100) + R"(, {"type": "Image"},
      {"type": "Button", "clickLog": "close clicked", "onClick": [{"node": "Panel", "method": "Hide", "argument": "now"}]}]}])"));
  std::vector<std::string> got;
  // Added after the template has loaded, so the button's binding cannot depend on the handler
  // being there at load time; it is enough that it exists when the click arrives.
  Named("Panel").AddComponent<Receiver>(&got);
  Tap({50, 50});
  EXPECT_THAT(got, ElementsAre("Hide:now"));
  EXPECT_THAT(log_.Lines(), ::testing::Contains(::testing::HasSubstr("close clicked")));

  // Written and instantiated by hand because Build throws when a template does not load, and here
  // the refusal and its log line are what is tested.
  WriteContent("UiTest/Bad.json", CanvasJson(R"([{"name": "B", "components": [{"type": "RectTransform"},
      {"type": "Button", "onClick": [{"method": "Hide"}]}]}])"));
  EXPECT_FALSE(engine_.resources().Instantiate("UiTest/Bad"));
  EXPECT_THAT(log_.Lines(), ::testing::Contains(::testing::HasSubstr("a click message needs a node name")));
}

}  // namespace
}  // namespace burrow::testing
