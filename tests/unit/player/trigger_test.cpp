// Trigger zones log what enters (in the next frame) and what leaves.
#include "player/trigger.h"
#include "shape_shift_fixture.h"

#include "platform/physics/physics.h"

namespace burrow::player::testing {
namespace {

class TriggerTest : public ShapeShiftTest {
 protected:
  TriggerTest() {
    Node& zone = engine_.world().CreateNode("Zone");
    auto& box = zone.AddComponent<physics::BoxCollider>();
    box.SetSize({0.5f, 2, 2});
    box.SetTrigger(true);
    engine_.registry().Create("Trigger", zone);  // as a scene's content makes it
    Node& ball = engine_.world().CreateNode("Ball");
    ball.transform().SetPosition({-3, 0, 0});
    ball.AddComponent<physics::SphereCollider>().SetRadius(0.1f);
    ball_ = Handle<Node>(&ball);
    Frames(2);
  }
  void MoveBall(float x) { ball_->transform().SetPosition({x, 0, 0}); }

  Handle<Node> ball_;
};

TEST_F(TriggerTest, EntryLogsOnceInTheNextFrameAndLeavingLogsAtOnce) {
  MoveBall(0);
  Frames(1);
  EXPECT_EQ(LogCount("[info] 进入"), 0u) << "the zone hears of it after this frame's updates";
  Frames(1);
  EXPECT_EQ(LogCount("[info] 进入"), 1u);
  Frames(10);
  EXPECT_EQ(LogCount("[info] 进入"), 1u);
  MoveBall(3);
  Frames(1);
  EXPECT_EQ(LogCount("[info] 出来"), 1u);
  Frames(2);
  EXPECT_EQ(LogCount("[info] 进入"), 1u);
}

TEST_F(TriggerTest, ColliderThatEntersAndLeavesWithinOneFrameLogsOnlyTheLeaving) {
  MoveBall(-0.5f);
  Frames(1);
  MoveBall(0.5f);  // straight through the zone between two physics steps
  Frames(3);
  EXPECT_EQ(LogCount("[info] 出来"), 1u);
  EXPECT_EQ(LogCount("[info] 进入"), 0u);
}

}  // namespace
}  // namespace burrow::player::testing
