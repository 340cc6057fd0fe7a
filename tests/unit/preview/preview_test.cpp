/*
 * Drives the character preview through simulated fingers and whole frames, then compares the
 * angles and distance aimed for with those reached after smoothing. Input set between frames is
 * acted on when Frames runs, so each test alternates pointer calls with frames, and the frame
 * counts are part of what is checked. A shared fixture supplies a button, a tilted pedestal and
 * the turning character. The last tests load the component from JSON content and check the wall's
 * spin per frame.
 */
#include "preview/preview_module.h"
#include "preview/select_scene_bg_wall_rot.h"
#include "preview/slider_screen_main_char_rotate.h"

#include "../ui/ui_fixture.h"

namespace burrow::testing {
namespace {

using preview::SelectSceneBgWallRot;
using preview::SliderScreenMainCharRotate;

constexpr float kDegPerPixel = 0.5f;

// Yaw difference folded into (-180, 180].
float AngleDelta(float a, float b) {
  // fmod keeps the sign of its first operand and stays within 360 either way, so one fold in each
  // direction is enough: -200 becomes 160, and -180 becomes 180, the closed end of the range.
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

class PreviewTest : public UiTest {
 protected:
  PreviewTest() {
    preview::RegisterPreviewComponents(engine_.registry());
    // A button in the lower-left corner of the screen.
    Build(CanvasJson(R"([{"name": "ReturnBtn", "components": [)" + RectJson(0, 0, 200, 100) + R"(, {"type": "Image"}]}])"));
    stone_ = &world().CreateNode("Stone");
    stone_->transform().SetEulerAngles(Vec3(10, 0, 0));  // a pedestal with its own tilt
    Node& rabbit = world().CreateNode("Rabbit1");
    preview_ = &rabbit.AddComponent<SliderScreenMainCharRotate>();
    preview_->Stone = Handle<Node>(stone_);
    preview_->mouseSetting.pointerSensitivity = kDegPerPixel;
    // This frame runs before any touch, so the tests begin with a component that has already been
    // updated with its pedestal and sensitivity set.
    Frames(1);
  }

  // A finger goes down at `from` and moves by `step` in each of `frames` frames (held after).
  void Drag(int finger, Vec2 from, Vec2 step, int frames) {
    input().PointerDown(finger, from);
    // The press gets a frame of its own, so the first step counts as motion of a finger already
    // down.
    Frames(1);
    Vec2 at = from;
    for (int i = 0; i < frames; ++i) {
      at += step;
      input().PointerMove(finger, at);
      Frames(1);
    }
    // Lift releases the finger at this point, so it needs an earlier Drag with the same finger.
    last_[finger] = at;
  }
  void Lift(int finger) {
    input().PointerUp(finger, last_[finger]);
    Frames(2);
  }
  Vec3 RabbitEuler() const { return preview_->node().transform().eulerAngles(); }

  Node* stone_ = nullptr;
  SliderScreenMainCharRotate* preview_ = nullptr;
  std::map<int, Vec2> last_;
};

TEST_F(PreviewTest, HorizontalDragTurnsWithoutLimitAndThePedestalFollows) {
  Drag(0, Vec2(600, 400), Vec2(40, 0), 30);  // 1200 px: 600 degrees
  Lift(0);
  // Two seconds at 60 frames a second, for the smoothed angle to catch up with its target.
  Frames(120);
  EXPECT_NEAR(preview_->targetAngles.y, 600, 1e-3);
  EXPECT_NEAR(preview_->CurrentAngles().y, 600, 0.01);
  // 600 degrees is one full turn plus 240, and the node's angle may come back wrapped, hence the
  // folded comparison.
  EXPECT_NEAR(AngleDelta(RabbitEuler().y, 240), 0, 0.05);
  EXPECT_NEAR(AngleDelta(stone_->transform().eulerAngles().y, RabbitEuler().y), 0, 0.05);
  EXPECT_NEAR(stone_->transform().eulerAngles().x, 10, 0.05) << "the pedestal keeps its tilt";
}

TEST_F(PreviewTest, VerticalDragLeavesTheCharacterLevelByDefault) {
  Drag(0, Vec2(600, 300), Vec2(0, 30), 10);
  // Read before Lift, while the finger still holds the character off level.
  const float during = AngleDelta(RabbitEuler().x, 0);
  EXPECT_LT(std::abs(during), 15) << "a locked axis only shows a little while dragging";
  Lift(0);
  Frames(30);  // half a second
  EXPECT_NEAR(AngleDelta(RabbitEuler().x, 0), 0, 0.5);
  EXPECT_EQ(preview_->targetAngles.x, 0);

  // With pitch allowed, the same drag tilts up to the limit and stays there.
  preview_->canRotation_Y = true;
  Drag(0, Vec2(600, 300), Vec2(0, 30), 10);  // 150 degrees asked for
  Lift(0);
  Frames(120);
  // Upward motion gives negative pitch, so the -150 asked for stops at -45.
  EXPECT_EQ(preview_->targetAngles.x, -45);
  EXPECT_NEAR(preview_->CurrentAngles().x, -45, 0.01);
}

TEST_F(PreviewTest, ATouchThatStartsOnAButtonTurnsNothing) {
  // The finger ends at x = 450, well off the 200-wide button, so it is where the touch began that
  // decides.
  Drag(0, Vec2(50, 50), Vec2(40, 0), 10);
  Lift(0);
  Frames(10);
  EXPECT_EQ(preview_->targetAngles, Vec2(0));
  EXPECT_NEAR(AngleDelta(RabbitEuler().y, 0), 0, 1e-3);
}

TEST_F(PreviewTest, WithAThumbOnAButtonTheOtherFingerTurns) {
  input().PointerDown(0, Vec2(50, 50));  // resting on the button
  Frames(1);
  Drag(1, Vec2(700, 400), Vec2(20, 0), 10);
  EXPECT_NEAR(preview_->targetAngles.y, 100, 1e-3) << "the dragging finger's own motion counts";
}

TEST_F(PreviewTest, TwoFingersWithoutScaleChangeOnlyTheTurn) {
  Frames(1);
  const float distance = preview_->targetDistance;
  EXPECT_EQ(distance, 2) << "clamped into the range from the first frame";
  input().PointerDown(0, Vec2(600, 400));
  input().PointerDown(1, Vec2(800, 400));
  Frames(1);
  // The fingers part by equal amounts, so the sign of the turn shows which one was followed: touch
  // 0 goes 50 pixels left, giving -25 degrees, where touch 1 would give +25.
  for (int i = 1; i <= 5; ++i) {
    input().PointerMove(0, Vec2(600 - 10 * i, 400));
    input().PointerMove(1, Vec2(800 + 10 * i, 400));
    Frames(1);
  }
  EXPECT_EQ(preview_->targetDistance, distance);
  EXPECT_NEAR(preview_->targetAngles.y, -50 * kDegPerPixel, 1e-3) << "touch 0 turned";
}

TEST_F(PreviewTest, SpreadingFingersLowersTheDistance) {
  preview_->canScale = true;
  preview_->targetDistance = 5;
  input().PointerDown(0, Vec2(600, 400));
  input().PointerDown(1, Vec2(800, 400));
  Frames(1);
  EXPECT_EQ(preview_->targetDistance, 5) << "a pinch starts afresh when the fingers land";
  input().PointerMove(0, Vec2(599, 400));
  input().PointerMove(1, Vec2(801, 400));
  Frames(1);
  const float dt = static_cast<float>(1.0 / 60.0);
  // The gap grows from 200 to 202 pixels, so the distance falls by 2 / 60 * 10, to about 4.67.
  EXPECT_NEAR(preview_->targetDistance, 5 - 2 * dt * 10, 1e-4);
  EXPECT_FALSE(preview_->m_IsSingleFinger);

  // 100 pixels wider in one frame: far below the range, clamped to its minimum.
  input().PointerMove(0, Vec2(549, 400));
  input().PointerMove(1, Vec2(851, 400));
  Frames(1);
  EXPECT_EQ(preview_->targetDistance, 2);
  Frames(120);
  EXPECT_NEAR(preview_->CurrentDistance(), 2, 0.01);

  // Pinching in raises it again, up to the maximum.
  for (int i = 1; i <= 20; ++i) {
    input().PointerMove(0, Vec2(549 + 5 * i, 400));
    input().PointerMove(1, Vec2(851 - 5 * i, 400));
    Frames(1);
  }
  EXPECT_EQ(preview_->targetDistance, 5);
}

TEST_F(PreviewTest, ContentOverridesTheTuning) {
  WriteContent("Preview/Turntable.json", R"({"name": "Turntable", "components": [{"type": "SliderScreenMainCharRotate",
      "Stone": "Stone", "canScale": true, "mouseSetting": {"pointerSensitivity": 1.5},
      "angleRange": {"min": -10, "max": 20}, "Andamper": 4}]})");
  const auto node = engine_.resources().Instantiate("Preview/Turntable");
  ASSERT_TRUE(node);
  auto& turntable = *node->GetComponent<SliderScreenMainCharRotate>();
  EXPECT_TRUE(turntable.canScale);
  EXPECT_EQ(turntable.mouseSetting.pointerSensitivity, 1.5f);
  EXPECT_EQ(turntable.mouseSetting.wheelSensitivity, 10) << "unset fields keep their defaults";
  EXPECT_EQ(turntable.angleRange.min, -10);
  EXPECT_EQ(turntable.angleRange.max, 20);
  EXPECT_EQ(turntable.distanceRange.max, 5);
  EXPECT_EQ(turntable.Andamper, 4);
  Frames(1);
  EXPECT_EQ(turntable.Stone.TryGet(), stone_);
}

TEST_F(PreviewTest, AMissingPedestalIsOneErrorAndTheTurnGoesOn) {
  WriteContent("Preview/Lonely.json",
               R"({"name": "Lonely", "components": [{"type": "SliderScreenMainCharRotate", "Stone": "NoSuchStone"}]})");
  ASSERT_TRUE(engine_.resources().Instantiate("Preview/Lonely"));
  // Several frames, so that an error repeated on every update would be counted more than once.
  Frames(3);
  EXPECT_EQ(log_.Matching("NoSuchStone").size(), 1u);
}

TEST_F(PreviewTest, WallSpinsAboutItsOwnForwardAxisEachFrame) {
  Node& wall = world().CreateNode("BgWall");
  auto& spin = wall.AddComponent<SelectSceneBgWallRot>();
  spin.Angle = 2;
  Node& turned = world().CreateNode("BgWallTurned");
  turned.transform().SetEulerAngles(Vec3(0, 180, 0));
  turned.AddComponent<SelectSceneBgWallRot>().Angle = 2;
  // The starting direction is taken after one update, so the comparison covers the nine that
  // follow; together the ten frames turn the first wall by 10 * 2 = 20 degrees.
  Frames(1);  // the first update
  const Vec3 startForward = turned.transform().forward();
  Frames(9);
  EXPECT_NEAR(AngleDelta(wall.transform().eulerAngles().z, 20), 0, 1e-3) << "per frame, not per second";
  EXPECT_NEAR(wall.transform().eulerAngles().x, 0, 1e-3);
  EXPECT_NEAR(glm::length(turned.transform().forward() - startForward), 0, 1e-4) << "the face keeps its direction";
}

}  // namespace
}  // namespace burrow::testing
