// Keyboard and pad play against the joystick's contract: the same unit direction, IsMove, the
// walk switched on the sign of forward and Idle when let go; the shortcuts press the HUD's
// buttons only as a tap could.
#include "match_fixture.h"

#include "battle/battle_facade.h"
#include "platform/ui/canvas_group.h"
#include "player/desktop_controls.h"

#include <cmath>

namespace burrow::player::testing {
namespace {

// Both conversions are called directly, with no match entered, so a failure here lies in the
// arithmetic and not in how input is delivered.
TEST(DesktopSteeringRules, KeysAndStickGiveTheJoysticksUnitDirection) {
  // About 0.7071, each component of a unit vector at 45 degrees: 0.5 + 0.5 = 1. A diagonal
  // therefore steers no harder than a single key.
  const float d = std::sqrt(0.5f);
  struct Case {
    bool w, s, a, d;
    Vec2 expected;
  };
  for (const Case& c : {Case{true, false, false, false, {0, 1}}, Case{false, true, false, false, {0, -1}},
                        Case{false, false, true, false, {-1, 0}}, Case{false, false, false, true, {1, 0}},
                        Case{true, false, false, true, {d, d}}, Case{false, true, true, false, {-d, -d}},
                        Case{true, true, false, false, {0, 0}}, Case{false, false, true, true, {0, 0}}}) {
    const Vec2 got = KeyDirection(c.w, c.s, c.a, c.d);
    EXPECT_NEAR(got.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-6f);
  }
  // SDL's stick y points down: pushed up is forward.
  struct StickCase {
    Vec2 stick, expected;
  };
  // Outside the dead zone the length is stretched to 1, so {0.3, 0} already gives {1, 0}. {0.1,
  // -0.2} is about 0.22 long and gives nothing. {0.6, -0.8} is already a unit long, so only its y
  // is flipped.
  for (const StickCase& c : {StickCase{{0, -1}, {0, 1}}, StickCase{{0, 0.5f}, {0, -1}}, StickCase{{0.3f, 0}, {1, 0}},
                             StickCase{{0.1f, -0.2f}, {0, 0}}, StickCase{{0.6f, -0.8f}, {0.6f, 0.8f}}}) {
    const Vec2 got = StickDirection(c.stick);
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y;
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y;
  }
}

class DesktopControlsTest : public MatchTest {
 protected:
  // Members are initialised in the order they are declared. mc_ has to stay ahead of the two
  // counters so that the match is entered before Machine() is asked for.
  DesktopControlsTest()
      : mc_(EnterMatch()), walk_(CountIn(Machine(), FsmState::Walk)), back_(CountIn(Machine(), FsmState::WalkBack)) {}

  // Queues one edge and runs a frame so that it has been handled on return. The key stays held
  // until a call with `down` false.
  void Key(const char* key, bool down) {
    InputEvent event;
    event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    event.key = key;
    input().Push(event);
    Frames(1);
  }
  // For an axis, `value` is the stick's position; for a button, 1 is pressed and 0 released.
  void Pad(const char* control, float value, bool axis) {
    InputEvent event;
    event.kind = axis ? InputEvent::Kind::PadAxis : InputEvent::Kind::PadButton;
    event.key = control;
    event.value = value;
    input().Push(event);
    Frames(1);
  }
  int Interstitials() {
    int count = 0;
    // A line with the longer ending also ends with the shorter one, so it has to be excluded
    // explicitly. The count covers the whole log, so callers compare it with an earlier count.
    for (const std::string& line : log_.Lines())
      count += line.ends_with("插屏广告") && !line.ends_with("按钮插屏广告");
    return count;
  }
  // The pause panel counts as open while its canvas group blocks raycasts.
  bool Paused() { return battle::BattleFacade::GetInstance(engine_).GetPausePanel().CanvasGroup->blocksRaycasts(); }

  IMainChar& mc_;
  CountingState& walk_;
  CountingState& back_;
};

TEST_F(DesktopControlsTest, KeysSteerAsTheJoystickDoes) {
  // Key in, then Direct, IsMove and the walk switches it makes (cumulative).
  struct Step {
    const char* key;
    bool down;
    Vec2 direct;
    bool isMove;
    int walks, backs;
  };
  const float d = std::sqrt(0.5f);
  // Keys stay held from row to row, so the order of the rows matters. At "down" only "d" is still
  // held, which gives {d, -d} and the first backward walk. When "up" joins "down", the two cancel
  // and steering stops; releasing "down" leaves "up" alone and enters Walk a second time.
  for (const Step& step : {Step{"w", true, {0, 1}, true, 1, 0},
                           Step{"d", true, {d, d}, true, 1, 0},  // still forward: no new switch
                           Step{"w", false, {1, 0}, true, 1, 0},  // sideways keeps the walk
                           Step{"down", true, {d, -d}, true, 1, 1},
                           Step{"d", false, {0, -1}, true, 1, 1},
                           Step{"up", true, {0, 0}, false, 1, 1},  // both halves: no direction, so let go
                           Step{"down", false, {0, 1}, true, 2, 1},
                           Step{"up", false, {0, 0}, false, 2, 1}}) {
    Key(step.key, step.down);
    SCOPED_TRACE(std::string(step.key) + (step.down ? " down" : " up"));
    EXPECT_NEAR(Steering().Direct().x, step.direct.x, 1e-5f);
    EXPECT_NEAR(Steering().Direct().y, step.direct.y, 1e-5f);
    EXPECT_EQ(Steering().IsMove(), step.isMove);
    EXPECT_EQ(walk_.enters, step.walks);
    EXPECT_EQ(back_.enters, step.backs);
  }
  EXPECT_FALSE(Steering().IsMove());
  EXPECT_EQ(Machine().CurrentIndex, static_cast<int>(FsmState::Idle)) << "let go: the rabbit stands";
}

TEST_F(DesktopControlsTest, TheLeftStickSteersOutsideItsDeadZone) {
  Pad("lefty", -0.1f, true);
  EXPECT_FALSE(Steering().IsMove()) << "inside the dead zone";
  EXPECT_EQ(walk_.enters, 0);
  // The stick's y points down, so a positive value steers backwards and the direction comes out as
  // -1.
  Pad("lefty", 0.9f, true);
  EXPECT_NEAR(Steering().Direct().y, -1, 1e-5f);
  EXPECT_TRUE(Steering().IsMove());
  EXPECT_EQ(back_.enters, 1);
  // A stick has no release event: returning to the centre is what lets go.
  Pad("lefty", 0, true);
  EXPECT_FALSE(Steering().IsMove());
  EXPECT_EQ(Machine().CurrentIndex, static_cast<int>(FsmState::Idle));
}

TEST_F(DesktopControlsTest, EscapeAndStartPauseAndResume) {
  Key("escape", true);
  // The release makes the next escape a fresh press, which closes the panel instead of opening it.
  Key("escape", false);
  EXPECT_TRUE(Paused());
  Frames(60);
  EXPECT_EQ(engine_.time().timeScale(), 0.f);
  Key("escape", true);
  Key("escape", false);
  EXPECT_FALSE(Paused());
  EXPECT_EQ(engine_.time().timeScale(), 1.f);
  Pad("start", 1, false);
  Pad("start", 0, false);
  EXPECT_TRUE(Paused());
}

TEST_F(DesktopControlsTest, ShortcutsUnderThePausePanelPressNothing) {
  Key("escape", true);
  Key("escape", false);
  ASSERT_TRUE(Paused());
  // The count is taken with the panel already open, so only the shortcuts below can change it.
  const int walks = walk_.enters;
  Key("e", true);  // no door is on offer, and the panel covers the HUD
  Key("e", false);
  Key("h", true);
  Key("h", false);
  EXPECT_EQ(walk_.enters, walks);
  EXPECT_TRUE(Paused());
}

TEST_F(DesktopControlsTest, LosingFocusPausesOnceAndLetsTheKeysGo) {
  // Taken as a baseline, so requests logged before the focus is lost do not count.
  const int requests = Interstitials();
  // No key-up is ever sent for this key, so IsMove can only drop because of the lost focus.
  Key("w", true);
  ASSERT_TRUE(Steering().IsMove());
  InputEvent lost;
  lost.kind = InputEvent::Kind::FocusLost;
  input().Push(lost);
  Frames(1);
  EXPECT_TRUE(Paused());
  EXPECT_FALSE(Steering().IsMove()) << "the held key is let go";
  // If this toggled the panel as escape does, it would resume the match; if it paused again, the
  // request count would reach 2.
  input().Push(lost);  // a second loss under the open panel changes nothing
  Frames(60);
  EXPECT_TRUE(Paused());
  EXPECT_EQ(engine_.time().timeScale(), 0.f);
  EXPECT_EQ(Interstitials() - requests, 1) << "one interstitial request, as the pause button makes";
}

}  // namespace
}  // namespace burrow::player::testing
