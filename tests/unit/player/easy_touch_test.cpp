// The battle's joystick through the real input queue on the HUD's touch area: the base under
// the finger, the knob's circle, a unit direction and the walk switched on a change of half.
#include "match_fixture.h"

#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "player/easy_touch.h"

namespace burrow::player::testing {
namespace {

class EasyTouchTest : public MatchTest {
 protected:
  EasyTouchTest()
      : mc_(EnterMatch()),
        stick_(*engine_.world().Find("EasyTouch_Inter")->GetComponent<EasyTouch>()),
        walk_(CountIn(Machine(), FsmState::Walk)),
        back_(CountIn(Machine(), FsmState::WalkBack)) {
    const UiRect area = stick_.node().GetComponent<RectTransform>()->screenRect();
    // A point 200 pixels in from the area's minimum corner on both axes. Every finger position in
    // these tests is measured from it.
    press_ = area.min + Vec2(200, 200);
  }

  void Down() {
    input().PointerDown(0, press_);
    Frames(1);
  }
  // The finger to `offset` from where it went down.
  void To(Vec2 offset) {
    // The offset is taken from press_ and not from the last position, so successive calls do not
    // add up.
    input().PointerMove(0, press_ + offset);
    Frames(1);
  }
  void Up() {
    // The release is reported at press_, wherever the last To() left the finger.
    input().PointerUp(0, press_);
    Frames(1);
  }
  Vec2 Knob() { return Vec2(stick_.TouchControl->transform().position()); }
  bool BaseShown() { return stick_.CurrentTouch->node().activeSelf(); }

  IMainChar& mc_;
  EasyTouch& stick_;
  CountingState& walk_;
  CountingState& back_;
  Vec2 press_{0};
};

TEST_F(EasyTouchTest, TheBaseAppearsUnderTheFingerWithTheKnobAtRest) {
  EXPECT_FALSE(BaseShown());
  Down();
  EXPECT_TRUE(BaseShown());
  EXPECT_TRUE(ApproxEqual(Vec3(Vec2(stick_.CurrentTouch->transform().position()), 0), Vec3(press_, 0)));
  // DragOriginal is the knob's resting position on screen, the centre from which the drags below
  // are measured.
  EXPECT_TRUE(ApproxEqual(Vec3(stick_.DragOriginal, 0), Vec3(Knob(), 0)));
  EXPECT_FALSE(Steering().IsMove()) << "a press alone steers nothing";
  EXPECT_EQ(Machine().CurrentIndex, -1);
}

TEST_F(EasyTouchTest, AFarDragSideways) {
  Down();
  const Vec2 centre = stick_.DragOriginal;
  // To() adds press_ back, so the finger lands exactly 300 pixels right of the knob's centre,
  // twice the circle's radius of 150.
  To(centre - press_ + Vec2(300, 0));
  EXPECT_TRUE(ApproxEqual(Vec3(Knob(), 0), Vec3(centre + Vec2(150, 0), 0))) << "the knob stops on the circle";
  EXPECT_TRUE(ApproxEqual(Vec3(Steering().Direct(), 0), Vec3(1, 0, 0)));
  EXPECT_TRUE(Steering().IsMove());
  EXPECT_EQ(Machine().CurrentIndex, -1) << "y is 0: no walk is chosen";
  Up();
}

// On a screen twice the canvas's reference size the ring is drawn twice as large, and so is
// the knob's circle: 150 canvas units are 300 pixels.
TEST_F(EasyTouchTest, OnAScaledCanvasTheCircleIsInCanvasUnits) {
  engine_.Service<UiSystem>().SetScreenSize({2560, 1440});
  Frames(1);
  // The touch area has a new rectangle after the resize, so the press point from the constructor
  // is replaced, with the inset doubled as well.
  press_ = stick_.node().GetComponent<RectTransform>()->screenRect().min + Vec2(400, 400);
  Down();
  const Vec2 centre = stick_.DragOriginal;
  // The finger goes 600 pixels up and the knob must stop at 150 * 2 = 300. A radius taken in raw
  // pixels would stop it at 150.
  To(centre - press_ + Vec2(0, 600));
  EXPECT_TRUE(ApproxEqual(Vec3(Knob(), 0), Vec3(centre + Vec2(0, 300), 0)))
      << "knob at " << Knob().x - centre.x << ", " << Knob().y - centre.y << " from the centre";
  Up();
}

TEST_F(EasyTouchTest, TheWalkSwitchesOnlyWhenTheHalfChanges) {
  Down();
  // Here `centre` is an offset from press_, not a screen position as in the drag tests above, so
  // To(centre + v) puts the finger at v from the knob's centre.
  const Vec2 centre = stick_.DragOriginal - press_;
  // About 100.5 long, inside the circle of 150, so the knob is not held back. The direction is
  // still scaled to length 1.
  To(centre + Vec2(10, 100));
  EXPECT_TRUE(ApproxEqual(Vec3(Knob(), 0), Vec3(press_ + centre + Vec2(10, 100), 0))) << "inside: under the finger";
  EXPECT_NEAR(glm::length(Steering().Direct()), 1, 1e-5);
  EXPECT_EQ(walk_.enters, 1);
  To(centre + Vec2(-40, 120));
  To(centre + Vec2(0, 30));
  EXPECT_EQ(walk_.enters, 1) << "still the upper half";
  To(centre + Vec2(0, -30));
  EXPECT_EQ(back_.enters, 1);
  // Crossing back into the upper half enters Walk again, because the lower half was the last one
  // chosen.
  To(centre + Vec2(20, 60));
  EXPECT_EQ(walk_.enters, 2);
  EXPECT_EQ(back_.enters, 1);
  Up();
  EXPECT_EQ(Machine().CurrentIndex, static_cast<int>(FsmState::Idle));
  EXPECT_TRUE(ApproxEqual(Vec3(Steering().Direct(), 0), Vec3(0)));
  EXPECT_FALSE(Steering().IsMove());
  EXPECT_FALSE(BaseShown());
  // OriginalPoint is compared with the local position, whereas Knob() reads the world position.
  EXPECT_TRUE(ApproxEqual(Vec3(Vec2(stick_.TouchControl->transform().localPosition()), 0), Vec3(stick_.OriginalPoint, 0)));
}

TEST_F(EasyTouchTest, AReleaseStandsTheRabbitWhateverItWasDoing) {
  // Each state is forced on the machine and the finger is never dragged, so Idle can only come
  // from the release itself.
  for (const FsmState from : {FsmState::OpenDoor, FsmState::CloseDoor, FsmState::Catch}) {
    Machine().StateSwitch(from);
    Down();
    Up();
    EXPECT_EQ(Machine().CurrentIndex, static_cast<int>(FsmState::Idle));
  }
  EXPECT_FALSE(Steering().IsMove());
}

TEST_F(EasyTouchTest, AnEventBackToStandingDoesNotRestartTheWalkOfAHeldFinger) {
  Down();
  const Vec2 centre = stick_.DragOriginal - press_;
  To(centre + Vec2(0, 80));
  // Only the machine is changed; the joystick is not told. The next drag, from (0, 80) to (5, 90),
  // stays in the upper half, so no switch follows and Idle remains while IsMove is still true.
  Machine().StateSwitch(FsmState::Idle);  // as a door clip's event would
  To(centre + Vec2(5, 90));
  EXPECT_EQ(Machine().CurrentIndex, static_cast<int>(FsmState::Idle));
  EXPECT_EQ(walk_.enters, 1);
  EXPECT_TRUE(Steering().IsMove()) << "the rabbit keeps moving";
  Up();
}

}  // namespace
}  // namespace burrow::player::testing
