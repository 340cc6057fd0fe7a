// The start screen: the exit and privacy buttons into the native layer, the display-only
// joystick, the pausing notice and the numbered test buttons.
#include "frontend_fixture.h"

#include "frontend/start_components.h"
#include "frontend/start_panel.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"

#include <gmock/gmock.h>

namespace burrow::frontend::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StartScreenTest : public FrontendTest {
 protected:
  StartScreenTest() { Frames(1); }
  // Method names in the order the recorder received them, so the tests can check sequence as well
  // as content.
  std::vector<std::string> Calls() {
    std::vector<std::string> methods;
    for (const auto& call : phone_.calls()) methods.push_back(call.method);
    return methods;
  }
  Node& Named(std::string_view name) { return engine_.world().Find(name).Get(); }
};

TEST_F(StartScreenTest, ExitQuitsAndThePrivacyButtonsReachTheirPages) {
  Click("StartPanel", "ExitBtn_Inter");
  for (const char* button : {"PrivacyBtn", "ServiceBtn", "MoreBtn", "QuitBtn"})
    Named(button).GetComponent<Button>()->OnPointerClick({});
  // In click order: exit gives QuitGame, privacy Hide, service KeFu, more MoreGame, and the last
  // button QuitGame again. The recorder merely notes the calls, so the start scene is still active
  // afterwards.
  EXPECT_THAT(Calls(), ElementsAre("QuitGame", "Hide", "KeFu", "MoreGame", "QuitGame"));
  for (const auto& call : phone_.calls()) EXPECT_FALSE(call.argument) << call.method;
  EXPECT_EQ(ActiveScene(), "StartScene");
  EXPECT_THAT(log_.Matching("[error]"), IsEmpty());
}

TEST_F(StartScreenTest, JoystickShowsUnderTheFingerAndKeepsTheKnobWithinItsRadius) {
  auto& stick = *Named("TouchArea").GetComponent<StartSceneEasyTouch>();
  Node& base = stick.CurrentTouch->node();
  Node& knob = stick.TouchControl.Get();
  EXPECT_FALSE(base.activeSelf());
  EXPECT_FLOAT_EQ(stick.Radius, 150.0f);

  PointerEvent press;
  press.position = {300, 200};
  stick.OnPointerDown(press);
  EXPECT_TRUE(base.activeSelf());
  EXPECT_NEAR(knob.transform().position().x, 300, 1e-3);
  EXPECT_NEAR(knob.transform().position().y, 200, 1e-3);

  struct Case {
    Vec2 finger;
    Vec2 knob;
  };
  // The press at (300,200) is the centre and the offset is limited by its length, 150. A finger at
  // x 600 is 300 away, so the knob stops at 450; one at y -200 is 400 below, so it stops at 50.
  // The offset (60,80) has length 100 and is followed exactly.
  for (const Case& c : {Case{{600, 200}, {450, 200}}, Case{{300, 300}, {300, 300}}, Case{{300, 200 - 400}, {300, 50}},
                        Case{{360, 280}, {360, 280}}}) {
    PointerEvent drag;
    drag.position = c.finger;
    stick.OnDrag(drag);
    EXPECT_NEAR(knob.transform().position().x, c.knob.x, 1e-3) << c.finger.x << "," << c.finger.y;
    EXPECT_NEAR(knob.transform().position().y, c.knob.y, 1e-3) << c.finger.x << "," << c.finger.y;
  }
  stick.OnPointerUp({});
  EXPECT_FALSE(base.activeSelf());
  // Release also puts the knob back at its resting point, measured locally and not on the screen.
  EXPECT_EQ(Vec2(knob.transform().localPosition()), stick.OriginalPoint);
}

TEST_F(StartScreenTest, NoticeFreezesTimeUntilItsClick) {
  Node& notice = engine_.world().CreateNode("Notice");
  // The node is inactive while the component is added, so the pause comes from activating it, as
  // with a notice hidden in a scene. Time stops without a frame having run.
  notice.SetActive(false);
  notice.AddComponent<TipsPanel>();
  notice.SetActive(true);
  EXPECT_EQ(engine_.time().timeScale(), 0.0f);
  EXPECT_EQ(notice.SendMessage("Click"), 1);
  EXPECT_EQ(engine_.time().timeScale(), 1.0f);
  EXPECT_FALSE(notice.activeSelf());
  EXPECT_TRUE(log_.Contains("[info] Notice"));
}

TEST_F(StartScreenTest, TestButtonsLogTheirIndexAndAMissingOneIsSkipped) {
  World& world = engine_.world();
  // Button1 is left out on purpose. Button2 then logs index 1: the index is the place among the
  // buttons found, not the digit in the name.
  for (const char* name : {"Button0", "Button2"}) world.CreateNode(name).AddComponent<Button>();
  world.CreateNode("Tester").AddComponent<DynamicBtn>();
  Frames(1);
  Named("Button2").GetComponent<Button>()->onClick().Invoke();
  Named("Button0").GetComponent<Button>()->onClick().Invoke();
  EXPECT_THAT(log_.Matching("当前点击的按钮"), ElementsAre("[info] 当前点击的按钮1", "[info] 当前点击的按钮0"));
  EXPECT_EQ(log_.Matching("[error] DynamicBtn").size(), 1u);
}

}  // namespace
}  // namespace burrow::frontend::testing
