// Menus with the keyboard: the arrows move the focus to the nearest pressable button that way,
// Enter presses it as a tap would, Escape presses the canvas's back button; a button covered
// by a panel is never focused or pressed.
#include "ui_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/keyboard_navigation.h"

namespace burrow::testing {
namespace {

std::string ButtonJson(const std::string& name, float x, float y) {
  return R"({"name": ")" + name + R"(", "components": [)" + RectJson(x, y, 200, 80) +
         R"(, {"type": "Image"}, {"type": "Button"}]})";
}

class KeyboardNavigationTest : public UiTest {
 protected:
  KeyboardNavigationTest() {
    Build(R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "KeyboardNavigation", "back": ["Missing", "Back"]}], "children": [)" +
          ButtonJson("Top", 500, 500) + "," + ButtonJson("Middle", 500, 300) + "," + ButtonJson("Right", 900, 320) +
          "," + ButtonJson("Back", 40, 600) + "]}");
    for (const char* name : {"Top", "Middle", "Right", "Back"})
      Named(name).GetComponent<Button>()->onClick().AddListener([this, name] { clicks_.push_back(name); });
    Frames(1);
  }
  void Key(const char* key) {
    InputEvent down;
    down.kind = InputEvent::Kind::KeyDown;
    down.key = key;
    input().Push(down);
    InputEvent up = down;
    up.kind = InputEvent::Kind::KeyUp;
    input().Push(up);
    Frames(2);
  }
  std::string Focus() {
    const auto& focus = Named("Canvas").GetComponent<KeyboardNavigation>()->focus();
    return focus ? focus->name() : "";
  }
  std::vector<std::string> clicks_;
};

TEST_F(KeyboardNavigationTest, ArrowsMoveTheFocusEnterAndEscapePress) {
  Key("down");
  EXPECT_EQ(Focus(), "Top") << "the first arrow focuses the first button";
  Key("down");
  EXPECT_EQ(Focus(), "Middle");
  Key("right");
  EXPECT_EQ(Focus(), "Right");
  Key("right");
  EXPECT_EQ(Focus(), "Right") << "nothing further that way";
  Key("left");
  Key("up");
  EXPECT_EQ(Focus(), "Top");
  EXPECT_TRUE(Named("KeyFocusFrame").activeSelf()) << "the frame shows after a key";
  Key("return");
  Key("escape");
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Top", "Back"}));
}

TEST_F(KeyboardNavigationTest, ACoveredButtonIsSkipped) {
  // A panel over the middle button takes its taps, so it takes the keyboard's too.
  Build(R"({"name": "Overlay", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Cover", "components": [)" + RectJson(480, 280, 260, 120) + R"(, {"type": "Image"}]}]})");
  Frames(1);
  Key("down");
  Key("down");
  EXPECT_NE(Focus(), "Middle");
  Key("return");
  EXPECT_TRUE(std::find(clicks_.begin(), clicks_.end(), "Middle") == clicks_.end());
}

TEST(NextFocusRule, PicksTheNearestThatWayWithTheOffAxisCountingDouble) {
  const std::vector<Vec2> centres{{100, 0}, {60, 50}, {-100, 0}, {0, 0}};
  EXPECT_EQ(NextFocus({0, 0}, {1, 0}, centres), 0) << "60 + 2*50 is further than 100";
  EXPECT_EQ(NextFocus({0, 0}, {-1, 0}, centres), 2);
  EXPECT_EQ(NextFocus({0, 0}, {0, -1}, centres), -1);
}

}  // namespace
}  // namespace burrow::testing
