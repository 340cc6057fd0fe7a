// The battle's swipe through the real input queue: a fixed step per frame of movement, the
// pitch clamp, touches that belong to the UI, and nothing turning without a finger or time.
#include "match_fixture.h"

#include "platform/ui/rect_transform.h"
#include "player/camera_slider.h"

#include <cmath>

namespace burrow::player::testing {
namespace {

// Yaw difference folded into (-180, 180].
float AngleDelta(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// An empty spot of the screen: above the joystick's area, below the tip line.
const Vec2 kOpenScreen{760, 420};

class CameraSliderTest : public MatchTest {
 protected:
  CameraSliderTest() : mc_(EnterMatch()), slider_(*mc_.MainCharCamera->GetComponent<CameraSlider>()) {
    Stand(mc_, Vec3(7, 0, 15), 90);
    slider_.targetAngles.y = 90;
  }

  // Finger `finger` goes down at `from` and moves by `step` in each of `frames` frames (held after).
  Vec2 Swipe(int finger, Vec2 from, Vec2 step, int frames) {
    input().PointerDown(finger, from);
    Frames(1);
    for (int i = 0; i < frames; ++i) {
      from += step;
      input().PointerMove(finger, from);
      Frames(1);
    }
    return from;
  }
  void Lift(int finger, Vec2 at) {
    input().PointerUp(finger, at);
    Frames(2);
  }
  Vec2 CentreOf(const std::string& node) {
    return engine_.world().Find(node)->GetComponent<RectTransform>()->screenRect().center();
  }
  float RabbitYaw() { return mc_.Node->transform().eulerAngles().y; }

  IMainChar& mc_;
  CameraSlider& slider_;
};

TEST_F(CameraSliderTest, ThirtyMovingFramesTurnTheRabbit120DegreesWhateverTheLength) {
  for (const float pixels : {3.0f, 18.0f}) {
    const float before = slider_.targetAngles.y;
    const Vec2 end = Swipe(0, Vec2(680, kOpenScreen.y), Vec2(pixels, 0), 30);
    EXPECT_NEAR(slider_.targetAngles.y - before, 120, 1e-3) << pixels << " px a frame";
    Frames(60);  // held still: the rabbit glides onto its target
    EXPECT_NEAR(AngleDelta(RabbitYaw(), slider_.targetAngles.y), 0, 0.5f);
    Lift(0, end);
  }
  const Vec2 end = Swipe(0, Vec2(1100, kOpenScreen.y), Vec2(-10, 0), 30);
  EXPECT_NEAR(slider_.targetAngles.y, 90 + 240 - 120, 1e-3) << "leftwards turns back";
  Lift(0, end);
}

TEST_F(CameraSliderTest, VerticalSwipesTiltTheCameraWithin15Degrees) {
  Vec2 end = Swipe(0, kOpenScreen, Vec2(0, 6), 30);  // upwards tilts up: pitch goes negative
  EXPECT_FLOAT_EQ(slider_.targetAngles.x, -15);
  Frames(60);
  EXPECT_NEAR(AngleDelta(mc_.MainCharCamera->transform().eulerAngles().x, -15), 0, 0.5f);
  Lift(0, end);
  end = Swipe(0, kOpenScreen, Vec2(0, -6), 30);
  EXPECT_FLOAT_EQ(slider_.targetAngles.x, 15);
  Lift(0, end);
  EXPECT_NEAR(RabbitYaw(), 90, 1e-3) << "a vertical swipe turns the rabbit not at all";
}

TEST_F(CameraSliderTest, LiftingTheFingerFreezesTheRotationShortOfItsTarget) {
  const Vec2 end = Swipe(0, kOpenScreen, Vec2(10, 0), 10);  // +40 degrees
  Lift(0, end);
  const float frozen = RabbitYaw();
  EXPECT_LT(AngleDelta(slider_.targetAngles.y, frozen), 39) << "still short of the target";
  EXPECT_GT(AngleDelta(frozen, 90), 1) << "but on its way";
  Frames(30);
  EXPECT_FLOAT_EQ(RabbitYaw(), frozen);
}

TEST_F(CameraSliderTest, ATouchThatStartsOnAButtonTurnsNothing) {
  const Vec2 button = CentreOf("PauseBtn_Inter");
  // Off the button and across the open screen: the finger stays the button's.
  const Vec2 end = Swipe(0, button, Vec2(-12, -6), 30);
  EXPECT_FLOAT_EQ(slider_.targetAngles.y, 90);
  EXPECT_NEAR(RabbitYaw(), 90, 1e-3);
  Lift(0, end);
}

TEST_F(CameraSliderTest, AThumbOnTheJoystickAndAFingerSwipingWorkTogether) {
  const Vec2 stick = CentreOf("EasyTouch_Inter");
  input().PointerDown(0, stick);
  Frames(1);
  const Vec2 end = Swipe(1, kOpenScreen, Vec2(8, 0), 30);
  EXPECT_NEAR(slider_.targetAngles.y, 90 + 120, 1e-3) << "the second finger turns";
  Lift(1, end);
  input().PointerUp(0, stick);
  Frames(2);
}

TEST_F(CameraSliderTest, AFingerLiftedFromTheJoystickSwipesInItsNextPress) {
  const Vec2 stick = CentreOf("EasyTouch_Inter");
  input().PointerDown(0, stick);
  Frames(1);
  // Up, and in the next frame down again elsewhere: the same finger id, a new press.
  input().PointerUp(0, stick);
  Frames(1);
  const Vec2 end = Swipe(0, kOpenScreen, Vec2(8, 0), 10);
  EXPECT_NEAR(slider_.targetAngles.y, 90 + 40, 1e-3);
  Lift(0, end);
}

TEST_F(CameraSliderTest, ACameraLeftTurnedComesBackSquareBehindTheRabbit) {
  // As the Catch opening's flyover leaves it: at the follow point, facing elsewhere. The rabbit
  // either keeps its heading or turns round to the camera's, as it does at the first touch of a
  // match (its yaw target is the camera's heading then); either way the camera ends level.
  struct Case {
    float rabbitTarget;
  };
  for (const Case c : {Case{90}, Case{270}}) {
    SCOPED_TRACE(c.rabbitTarget);
    Stand(mc_, Vec3(7, 0, 15), 90);
    slider_.targetAngles.y = c.rabbitTarget;
    mc_.MainCharCamera->transform().SetRotation(EulerToQuat(Vec3(8, 270, 0)));
    input().PointerDown(0, kOpenScreen);
    Frames(60);
    const Vec3 camera = mc_.MainCharCamera->transform().eulerAngles();
    EXPECT_NEAR(AngleDelta(RabbitYaw(), c.rabbitTarget), 0, 0.5f);
    EXPECT_NEAR(AngleDelta(camera.y, RabbitYaw()), 0, 0.5f);
    EXPECT_NEAR(AngleDelta(camera.x, slider_.targetAngles.x), 0, 0.5f);
    EXPECT_NEAR(AngleDelta(camera.z, 0), 0, 0.5f);  // no roll: the horizon stays level
    input().PointerUp(0, kOpenScreen);
    Frames(2);
  }
}

// The opening's flyover hands the camera over where the match keeps it, so the player sees the
// rabbit from behind without having to turn first.
class CatchOpeningTest : public MatchTest {};

TEST_F(CatchOpeningTest, TheFlyoverEndsSquareBehindTheRabbit) {
  IMainChar& mc = EnterMatch(GameModeType::Catch);
  Frames(6 * 60);
  const Transform& camera = mc.MainCharCamera->transform();
  const Vec3 held = camera.eulerAngles();
  const Vec3 follow = mc.FollowPoint->transform().eulerAngles();
  EXPECT_NEAR(AngleDelta(held.y, follow.y), 0, 1.0f);
  EXPECT_NEAR(AngleDelta(held.x, follow.x), 0, 1.0f);
  EXPECT_NEAR(AngleDelta(held.z, 0), 0, 0.5f);
  EXPECT_LT(glm::distance(camera.position(), mc.FollowPoint->transform().position()), 0.05f);
}

TEST_F(CameraSliderTest, NothingTurnsWhileTheClockIsStopped) {
  engine_.time().SetTimeScale(0);
  const Vec2 end = Swipe(0, kOpenScreen, Vec2(10, 0), 30);
  EXPECT_NEAR(RabbitYaw(), 90, 1e-3);
  Lift(0, end);
  engine_.time().SetTimeScale(1);
}

}  // namespace
}  // namespace burrow::player::testing
