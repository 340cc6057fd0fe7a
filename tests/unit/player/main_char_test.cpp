// The rabbit in a Hide match on the real battle scene: its movement by the joystick's
// direction, the camera kept in front of walls, the catch box and the animation events.
#include "match_fixture.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

#include <cmath>

namespace burrow::player::testing {
namespace {

// A clear patch of the front lawn, the rabbit facing +x (its right is then -z).
const Vec3 kLawn{7, 0, 15};
constexpr float kFacingEast = 90;

class MainCharTest : public MatchTest {
 protected:
  // mc_ is a reference, so the match has to be entered in the initialiser list. Stand then places
  // the rabbit and runs a frame, so each test starts with the camera settled behind the new pose.
  MainCharTest() : mc_(EnterMatch()) { Stand(mc_, kLawn, kFacingEast); }

  Node& Wall(const Vec3& centre, const Vec3& size) {
    Node& wall = world().CreateNode("TestWall");
    wall.transform().SetPosition(centre);
    wall.AddComponent<physics::BoxCollider>().SetSize(size);
    return wall;
  }
  World& world() { return engine_.world(); }
  Transform& Camera() { return mc_.MainCharCamera->transform(); }

  IMainChar& mc_;
};

TEST_F(MainCharTest, MovesAlongItsFacingBySpeedAndDirection) {
  const Vec3 start = mc_.Node->transform().position();
  // x steers sideways and y forward. The squares 0.36 and 0.64 add up to 1, and sixty frames make
  // one second, so the distance covered equals Speed.
  Steering().Direct() = Vec2(0.6f, 0.8f);
  Frames(60);
  const Vec3 moved = mc_.Node->transform().position() - start;
  EXPECT_NEAR(moved.x, 0.8f * mc_.Speed, 0.05f) << "forward is +x";
  EXPECT_NEAR(moved.z, -0.6f * mc_.Speed, 0.05f) << "right is -z";
  EXPECT_NEAR(glm::length(Vec2(moved.x, moved.z)), mc_.Speed, 0.05f) << "a unit direction walks at Speed";
  EXPECT_NEAR(mc_.Node->transform().eulerAngles().y, kFacingEast, 1e-3) << "moving turns nothing";
}

TEST_F(MainCharTest, AtRestItStaysWhileTheMachineIsStillTicked) {
  // The counting state has to be in the slot before the switch, so that it is the one entered.
  // Thirty ticks for thirty frames then means one update per frame.
  CountingState& idle = CountIn(Machine(), FsmState::Idle);
  Machine().StateSwitch(FsmState::Idle);
  const Vec3 start = mc_.Node->transform().position();
  Steering().Direct() = Vec2(0);
  Frames(30);
  EXPECT_TRUE(ApproxEqual(mc_.Node->transform().position(), start));
  EXPECT_EQ(idle.ticks, 30);
}

TEST_F(MainCharTest, TheCameraFollowsBehindAndAbove) {
  EXPECT_EQ(mc_.MainCharCamera->parent(), &mc_.FollowPoint.Get());
  EXPECT_TRUE(ApproxEqual(Camera().localPosition(), Vec3(0)));
  const Vec3 body = mc_.Node->transform().position();
  const Vec3 at = Camera().position();
  EXPECT_LT(at.x, body.x - 2) << "behind the rabbit, which faces +x";
  EXPECT_GT(at.y, body.y + 1.5f);
  // The follow distance is level: it is measured at the camera's height from the rabbit's vertical
  // axis, so the height difference adds nothing.
  EXPECT_NEAR(mc_.MaxFollowDis, glm::distance(Vec3(body.x, at.y, body.z), at), 1e-3);
}

TEST_F(MainCharTest, AWallBetweenPullsTheCameraOntoItAndItReturnsWhenClear) {
  // Both positions are copied before the wall exists, because the camera's own position changes
  // once the wall is hit.
  const Vec3 follow = Camera().position();
  const Vec3 body = mc_.Node->transform().position();
  // Halfway between the rabbit's axis and the camera, across the line of sight.
  const float wallX = (body.x + follow.x) / 2;
  Node& wall = Wall(Vec3(wallX, follow.y, body.z), Vec3(0.2f, 4, 4));
  Frames(1);
  // The camera stands at the lower x, so the face towards the rabbit is the one at higher x, half
  // the 0.2 thickness from the centre.
  EXPECT_NEAR(Camera().position().x, wallX + 0.1f, 1e-3) << "on the wall's face towards the rabbit";
  EXPECT_NEAR(Camera().position().y, follow.y, 1e-3);
  EXPECT_NEAR(Camera().position().z, body.z, 1e-3);
  // The wall must still be found after the camera has moved onto its face, otherwise the camera
  // would go back to the follow point.
  Frames(5);
  EXPECT_NEAR(Camera().position().x, wallX + 0.1f, 1e-3) << "it stays while the wall is hit";
  world().Destroy(wall);
  // A destroyed node goes at the end of the frame, so it takes a second frame for the ray to find
  // the way clear.
  Frames(2);
  EXPECT_TRUE(ApproxEqual(Camera().localPosition(), Vec3(0))) << "back at the follow point";
}

// The wall is 0.04 thick and centred 0.07 behind the camera, so its near face is 0.05 away.
TEST_F(MainCharTest, AHitBeyondTheFollowDistanceLeavesTheCameraAtTheFollowPoint) {
  const Vec3 follow = Camera().position();
  // Just behind the camera: within the ray's extra 0.1, farther than the follow distance.
  Wall(Vec3(follow.x - 0.05f - 0.02f, follow.y, follow.z), Vec3(0.04f, 4, 4));
  Frames(2);
  EXPECT_TRUE(ApproxEqual(Camera().localPosition(), Vec3(0)));
  const Vec3 towards = Camera().position() - mc_.RayStartPos;
  // Casts the ray again by hand, since a camera that has not moved could also mean that the wall
  // was never reached.
  const auto hit = physics::PhysicsWorld::Current().Raycast(mc_.RayStartPos, towards, glm::length(towards) + 0.1f);
  ASSERT_TRUE(hit) << "the camera ray reaches the wall";
  EXPECT_EQ(hit->node->name(), "TestWall");
  EXPECT_GT(glm::distance(mc_.RayStartPos, hit->point), mc_.MaxFollowDis);
}

TEST_F(MainCharTest, TheCatchBoxInFrontCatchesOnce) {
  Transform& pos = mc_.CalPos->transform();
  Node& enemy = world().CreateNode("EnemyPos");
  const auto place = [&](float ahead, float aside) {
    enemy.transform().SetPosition(pos.position() + pos.forward() * ahead + pos.right() * aside);
  };
  struct Case {
    float ahead, aside;
  };
  // These points miss the box ahead, to both sides and behind. The last one mirrors the later hit
  // at 1.4 ahead and 0.3 aside, so a test of distance alone would wrongly catch it.
  for (const Case c : {Case{1.6f, 0}, Case{1.0f, 0.8f}, Case{1.0f, -0.8f}, Case{-0.5f, 0}, Case{-1.4f, 0.3f}}) {
    place(c.ahead, c.aside);
    mc_.CatchAI(Handle<Node>(&enemy));
    EXPECT_FALSE(mc_.IsCatchAI) << c.ahead << " ahead, " << c.aside << " aside";
  }
  EXPECT_FALSE(log_.Contains("在主角触发范围内"));

  place(1.4f, 0.3f);
  mc_.CatchAI(Handle<Node>(&enemy));
  EXPECT_TRUE(mc_.IsCatchAI);
  EXPECT_EQ(Machine().CurrentIndex, static_cast<int>(FsmState::Catch));
  // Leaving Catch by hand makes a repeat visible: the enemy is still inside the box, so a second
  // catch would move the machine off Idle.
  Machine().StateSwitch(FsmState::Idle);
  mc_.CatchAI(Handle<Node>(&enemy));
  EXPECT_EQ(Machine().CurrentIndex, static_cast<int>(FsmState::Idle)) << "the catch starts once a match";
  EXPECT_EQ(log_.Matching("在主角触发范围内").size(), 1u);
  EXPECT_EQ(log_.Matching("抓人").size(), 1u);
}

TEST_F(MainCharTest, EachStatePlaysItsClip) {
  // The order matters: an entry's index is the number given to StateSwitch and expected in
  // StateIndex.
  const char* clips[] = {"Idle", "Walk", "WalkBack", "OpenDoor", "CloseDoor", "Catch"};
  for (int state = 0; state < 6; ++state) {
    Machine().StateSwitch(state);
    Frames(1);
    EXPECT_EQ(mc_.Animator->GetInteger("StateIndex"), state);
    EXPECT_EQ(mc_.Animator->currentStateName(), clips[state]);
  }
  EXPECT_EQ(log_.Matching("关门").size(), 1u);
}

TEST_F(MainCharTest, TheDoorAndCatchClipsReturnToStandingAtTheirEvents) {
  struct Case {
    FsmState state;
    const char* clip;
    const char* event;
    float seconds;
  };
  // Catch has to come last, because its event ends the match and the stopped clock would keep a
  // later clip from reaching its event.
  const Case cases[] = {{FsmState::OpenDoor, "OpenDoor", "Open事件触发", 0.07f},
                        {FsmState::CloseDoor, "CloseDoor", "Close事件触发", 0.07f},
                        {FsmState::Catch, "Catch", "Catch事件触发", 0.05f}};
  for (const Case& c : cases) {
    Machine().StateSwitch(c.state);
    int frames = 0;
    // The cap of 60 frames turns an event that never fires into a failed check instead of an
    // endless loop.
    while (Machine().CurrentIndex != 0 && frames < 60) {
      Frames(1);
      ++frames;
    }
    EXPECT_EQ(Machine().CurrentIndex, 0) << c.clip;
    // 0.07 s is 4.2 frames, so 3 to 5 pass; 0.05 s is 3 frames, so 2 to 4 pass.
    EXPECT_NEAR(frames, c.seconds * 60, 1.5f) << c.clip;
    EXPECT_EQ(log_.Matching(c.event).size(), 1u) << c.clip;
    EXPECT_EQ(mc_.Animator->GetInteger("StateIndex"), 0);
  }
  // The catch's event wins the match: the win panel fades in, then the clock stops.
  EXPECT_EQ(log_.Matching("游戏胜利").size(), 1u);
  Frames(40);
  EXPECT_EQ(engine_.time().timeScale(), 0);
}

TEST_F(MainCharTest, AMatchEndsOnceTheFirstOutcomeStands) {
  mc_.GameWin();
  mc_.GameOver();
  mc_.GameWin();
  EXPECT_EQ(log_.Matching("游戏胜利").size(), 1u);
  EXPECT_FALSE(log_.Contains("游戏失败"));
  // Two refusals are logged, one for GameOver and one for the repeated GameWin.
  EXPECT_EQ(log_.Matching("比赛已结束").size(), 2u);
  // The panel needs these frames to fade in, and the clock stops after that.
  Frames(40);
  EXPECT_EQ(battle::BattleFacade::GetInstance(engine_).GetGameWinPanel().CanvasGroup->alpha(), 1);
  EXPECT_EQ(battle::BattleFacade::GetInstance(engine_).GetGameOverPanel().CanvasGroup->alpha(), 0);
  EXPECT_EQ(engine_.time().timeScale(), 0);
}

}  // namespace
}  // namespace burrow::player::testing
