// NavMeshAgent on the two-floor level: walking to the other floor within its limits,
// stopping distance, relative moves against walls and ledges, teleport, removal.
#include "nav_fixture.h"
#include "platform/engine/content.h"

#include <gmock/gmock.h>

#include <cmath>

namespace burrow::testing {
namespace {

// The per-frame limits below are worked out with this step, so they hold only while the engine
// under test also advances by 1/60 s a frame.
constexpr float kDt = 1.0f / 60.0f;

// Degrees from +z towards +x, ignoring height: (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
float Yaw(const Vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

// One set of steering settings per run: top speed, acceleration, and the distance from the goal at
// which the agent may stop.
struct Limits {
  float speed, acceleration, stop;
};

class AgentLimitsTest : public NavTest, public ::testing::WithParamInterface<Limits> {};

TEST_P(AgentLimitsTest, ReachesTheUpperFloorWithinTheTimeItsSpeedAllows) {
  const Limits limits = GetParam();
  NavMeshAgent& agent = MakeAgent(kGroundStart, limits.speed, limits.acceleration, limits.stop);
  Transform& body = agent.transform();
  NavPath path;
  // The same route is computed separately first, so its length and corners can be compared with
  // what the agent does.
  ASSERT_TRUE(nav().CalculatePath(kGroundStart, kUpperGoal, path));
  const float length = path.Length();

  ASSERT_TRUE(agent.SetDestination(kUpperGoal));
  EXPECT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
  EXPECT_NEAR(agent.remainingDistance(), length, 0.05f);

  // Accelerating and braking at the limit: length / speed + speed / acceleration at most.
  const float allowed = length / limits.speed + limits.speed / limits.acceleration;
  float previousSpeed = 0;
  float previousYaw = Yaw(body.forward());
  int frames = 0;
  float highest = body.position().y;
  // The extra 30 frames end the loop if the agent gets stuck. A path of 14 at speed 3.5 and
  // acceleration 8 allows 4.4375 s, so at most 266 + 30 frames.
  while (agent.hasPath() && frames < static_cast<int>(allowed * 60) + 30) {
    Frames(1);
    ++frames;
    const float speed = glm::length(agent.velocity());
    EXPECT_LE(speed, limits.speed + 1e-3f) << "frame " << frames;
    // Only gains in speed are limited, since braking gives a negative difference. The frame in
    // which the path ends is left out.
    if (agent.hasPath()) {
      EXPECT_LE(speed - previousSpeed, limits.acceleration * kDt + 1e-3f) << "frame " << frames;
    }
    const float yaw = Yaw(body.forward());
    // The remainder takes the short way round: from 359 to 1 degrees counts as 2, not 358. A turn
    // rate of 360 degrees a second allows 6 per frame.
    EXPECT_LE(std::abs(std::remainder(yaw - previousYaw, 360.0f)), 360 * kDt + 0.01f) << "frame " << frames;
    previousSpeed = speed;
    previousYaw = yaw;
    highest = std::max(highest, body.position().y);
  }
  const float taken = static_cast<float>(frames) * kDt;
  EXPECT_FALSE(agent.hasPath()) << "still walking after " << taken << " s";
  EXPECT_LE(taken, allowed + 3 * kDt);
  // A lower bound too: even at top speed all the way it cannot arrive sooner, so a jump along the
  // path would show.
  EXPECT_GE(taken, (length - limits.stop) / limits.speed);
  // The upper floor is at height 3, so anything noticeably higher means the route left the floors
  // and the stair.
  EXPECT_LT(highest, 3.1f) << "it walked over something";

  const Vec3 end = body.position();
  EXPECT_NEAR(end.y, 3, 0.06f);
  // Measured on the floor plane, because the height has its own, wider tolerance just above.
  EXPECT_NEAR(glm::distance(Vec3(end.x, 0, end.z), Vec3(kUpperGoal.x, 0, kUpperGoal.z)), limits.stop, 0.03f);
  EXPECT_LE(agent.remainingDistance(), limits.stop + 0.01f);
  // Facing the way it came along the last stretch of the path.
  const Vec3 lastLeg = glm::normalize(path.corners.back() - path.corners[path.corners.size() - 2]);
  // The last leg is flattened and brought back to length 1 before the comparison; 0.98 allows
  // about 11 degrees between the two directions.
  EXPECT_GT(glm::dot(body.forward(), Vec3(lastLeg.x, 0, lastLeg.z) / glm::length(Vec3(lastLeg.x, 0, lastLeg.z))), 0.98f);

  // At rest it does not creep: the position stays exactly where it is.
  Frames(30);
  EXPECT_EQ(body.position(), end);
  EXPECT_EQ(agent.velocity(), Vec3(0));
}

// The cases differ in how the speed builds up. At acceleration 1 it takes 4.5 s and about 10 units
// to reach 4.5, so braking may begin before then; at 100, speed 2 is reached in 0.02 s.
INSTANTIATE_TEST_SUITE_P(Steering, AgentLimitsTest,
                         ::testing::Values(Limits{3.5f, 8, 0}, Limits{4.5f, 1, 0.3f}, Limits{2, 100, 0.5f}));

TEST_F(NavTest, StopsAtItsStoppingDistance) {
  for (const float stop : {0.0f, 0.3f, 1.0f, 2.5f}) {
    // Start and goal share z -2, so the walk is straight along x and should end at 4 - stop: for
    // 2.5 that is x 1.5.
    NavMeshAgent& agent = MakeAgent(Vec3(-4, 0, -2), 3.5f, 8, stop);
    ASSERT_TRUE(agent.SetDestination(Vec3(4, 0, -2)));
    EXPECT_LT(WalkUntilArrived(agent, 5), 5.0f) << stop << " at " << agent.transform().position().x << ","
                                                << agent.transform().position().y << "," << agent.transform().position().z
                                                << " left " << agent.remainingDistance();
    EXPECT_NEAR(agent.transform().position().x, 4 - stop, 0.02f) << stop;
    EXPECT_NEAR(agent.remainingDistance(), stop, 0.02f) << stop;
    // The finished walker is destroyed and a frame run before the next one starts from the same
    // spot.
    world().Destroy(agent.node());
    Frames(1);
  }
  // Already within the stopping distance: the path ends without a step.
  NavMeshAgent& near = MakeAgent(Vec3(0, 0, 0), 3.5f, 8, 0.3f);
  const Vec3 start = near.transform().position();
  // The goal is 0.2 away and the stopping distance 0.3, so there is nothing to walk.
  ASSERT_TRUE(near.SetDestination(Vec3(0.2f, 0, 0)));
  Frames(10);
  EXPECT_FALSE(near.hasPath());
  EXPECT_EQ(near.transform().position(), start);
}

TEST_F(NavTest, ChaseRetargetingEveryFrameCatchesUp) {
  // The seeker's chase: from the upper floor, a new destination every frame at a target
  // walking slowly along the ground floor.
  NavMeshAgent& seeker = MakeAgent(Vec3(-4, 3, -2), 4.5f, 8, 0.3f);
  Vec3 target(3, 0, -3);
  for (int frame = 0; frame < 8 * 60; ++frame) {
    // The target moves one unit a second from z -3 and rests at z 2 after 5 s, which leaves 3 of
    // the 8 seconds for closing in.
    target.z = std::min(2.0f, target.z + kDt);
    // A new destination must not reset the speed: starting from zero each frame, acceleration 8
    // would give only 0.13 units a second, about one unit in the whole test.
    ASSERT_TRUE(seeker.SetDestination(target)) << frame;
    Frames(1);
  }
  const Vec3 at = seeker.transform().position();
  EXPECT_NEAR(at.y, 0, 0.06f);
  EXPECT_NEAR(glm::distance(Vec3(at.x, 0, at.z), Vec3(target.x, 0, target.z)), 0.3f, 0.05f);
}

TEST_F(NavTest, StoppedAgentBrakesAndResumes) {
  NavMeshAgent& agent = MakeAgent(Vec3(-4, 0, -2), 3.5f, 8, 0);
  ASSERT_TRUE(agent.SetDestination(Vec3(4, 0, -2)));
  // Full speed takes 3.5 / 8 = 0.44 s; 45 frames are 0.75 s, so the agent is cruising and still
  // well short of the goal.
  Frames(45);
  ASSERT_NEAR(glm::length(agent.velocity()), 3.5f, 1e-3f);
  agent.SetStopped(true);
  // 3.5 / 8 * 60 is 26.25, cut to 26, plus two frames to spare.
  Frames(static_cast<int>(3.5f / 8 * 60) + 2);  // speed / acceleration
  EXPECT_EQ(agent.velocity(), Vec3(0));
  const Vec3 held = agent.transform().position();
  Frames(20);
  EXPECT_EQ(agent.transform().position(), held);
  // Stopping holds the agent but keeps the path, so it can resume below without a new destination.
  EXPECT_TRUE(agent.hasPath());
  agent.SetStopped(false);
  EXPECT_LT(WalkUntilArrived(agent, 5), 5.0f);
  EXPECT_NEAR(agent.transform().position().x, 4, 0.02f);
}

class UnreachableTargetTest : public NavTest, public ::testing::WithParamInterface<float> {};

TEST_P(UnreachableTargetTest, GivesAPartialPathToTheNearestEdge) {
  // Two slabs a metre apart, the second at the given height: nothing joins them.
  const float height = GetParam();
  navbake::Geometry g;
  // The slabs run from x -6.5 to -0.5 and from 0.5 to 6.5. Each centre lies half the thickness
  // below its surface, putting the tops at 0 and at height.
  for (const float x : {-3.5f, 3.5f}) {
    const nlohmann::json fields = {{"center", {x, (x > 0 ? height : 0) - 0.1f, 0}}, {"size", {6, 0.2f, 6}}};
    g.Add(ReadNavShape(ContentFields(fields, "islands", "")), Mat4(1));
  }
  ASSERT_TRUE(nav().LoadFromBytes(navbake::Bake(g, {}), "islands"));
  NavMeshAgent& agent = MakeAgent(Vec3(-4, 0, 0));
  // A target that cannot be reached is still accepted; callers have to look at the path status to
  // tell.
  ASSERT_TRUE(agent.SetDestination(Vec3(4, height, 0)));
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
  // The walkable surface ends about 0.3 inside the slab's edge at -0.5. The destination reads back
  // as that point, not as the one asked for.
  EXPECT_NEAR(agent.destination().x, -0.8f, 0.1f) << "the reachable point nearest the target";
  EXPECT_LT(WalkUntilArrived(agent, 5), 5.0f);
  EXPECT_NEAR(agent.transform().position().x, -0.8f, 0.1f);
  const Vec3 rest = agent.transform().position();
  Frames(10);
  EXPECT_EQ(agent.transform().position(), rest) << "it stands still, so the seeker's stuck test can see it";
}

// Level, and a floor above: the path search may set out from the higher end.
INSTANTIATE_TEST_SUITE_P(LevelAndAbove, UnreachableTargetTest, ::testing::Values(0.0f, 3.0f));

TEST_F(NavTest, RelativeMovesStayOnTheSurface) {
  NavMeshAgent& agent = MakeAgent(kGroundStart);
  Transform& body = agent.transform();
  // A heading that matches none of the moves, so any turning by Move would show in the comparison
  // below.
  body.SetEulerAngles(Vec3(0, 30, 0));
  const Quat facing = body.rotation();
  Frames(1);

  // Move acts at once, without a frame. The step would reach well past the wall, but x is held at
  // about 5.7.
  agent.Move(Vec3(5, 0, 0));  // into the east wall
  EXPECT_NEAR(body.position().x, 5.7f, 0.1f);
  EXPECT_NEAR(body.position().z, -2, 1e-3f);
  EXPECT_NEAR(body.position().y, 0, 0.06f);
  agent.Move(Vec3(0.5f, 0, 0.5f));  // along it: slides
  EXPECT_NEAR(body.position().x, 5.7f, 0.1f);
  // The wall takes the x part of the step and the z part is kept: -2 + 0.5.
  EXPECT_NEAR(body.position().z, -1.5f, 0.01f);
  EXPECT_EQ(body.rotation(), facing) << "Move does not turn the node";
  EXPECT_FALSE(agent.hasPath());

  // Small steps each frame, as the joystick gives them: the same edge.
  ASSERT_TRUE(agent.Warp(kGroundStart));
  // 120 steps of 0.05 ask for 6 units in all, so the agent keeps pushing at the wall after
  // reaching it.
  for (int i = 0; i < 120; ++i) {
    agent.Move(Vec3(0.05f, 0, 0));
    Frames(1);
  }
  EXPECT_NEAR(body.position().x, 5.7f, 0.1f);

  // Off the upper floor's open edge it stops at the ledge instead of dropping.
  ASSERT_TRUE(agent.Warp(Vec3(-2, 3, -2)));
  // Unhindered, this would end at x 2, beyond the floor's edge.
  agent.Move(Vec3(4, 0, 0));
  EXPECT_NEAR(body.position().x, -0.3f, 0.1f);
  EXPECT_NEAR(body.position().y, 3, 0.06f);

  // Up the stair step by step, the height following the steps.
  ASSERT_TRUE(agent.Warp(Vec3(5.4f, 0, 3.25f)));
  // 70 steps of 0.1 cover exactly 7 units, from 5.4 to -1.6, so no step may be shortened on the
  // way up.
  for (int i = 0; i < 70; ++i) {
    agent.Move(Vec3(-0.1f, 0, 0));
    Frames(1);
  }
  EXPECT_NEAR(body.position().x, -1.6f, 0.1f);
  EXPECT_NEAR(body.position().y, 3, 0.06f);
}

TEST_F(NavTest, WarpTeleportsAndDropsThePath) {
  NavMeshAgent& agent = MakeAgent(kGroundStart);
  ASSERT_TRUE(agent.SetDestination(kUpperGoal));
  Frames(20);
  // Makes sure the agent is really moving, or the stillness after the warp would prove nothing.
  ASSERT_GT(glm::length(agent.velocity()), 0.5f);

  // The height asked for is 0.2 above the floor: the warp settles on the surface and keeps x and
  // z.
  ASSERT_TRUE(agent.Warp(Vec3(-3, 3.2f, 2)));
  const Vec3 at = agent.transform().position();
  EXPECT_NEAR(at.x, -3, 1e-4f);
  EXPECT_NEAR(at.y, 3, 0.06f);
  EXPECT_NEAR(at.z, 2, 1e-4f);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_EQ(agent.remainingDistance(), 0);
  // Leftover speed from before the warp would carry it off during these frames.
  Frames(10);
  EXPECT_EQ(agent.transform().position(), at);

  // A failed warp leaves the agent where it was.
  EXPECT_FALSE(agent.Warp(Vec3(40, 0, 40))) << "nowhere near the navmesh";
  EXPECT_EQ(agent.transform().position(), at);
}

TEST_F(NavTest, NodeMovedByGameCodeKeepsItsDestination) {
  NavMeshAgent& agent = MakeAgent(kGroundStart);
  ASSERT_TRUE(agent.SetDestination(kUpperGoal));
  Frames(10);
  // Set directly on the transform, not through Warp: the agent goes on from the new place to the
  // old goal instead of dropping its path.
  agent.transform().SetPosition(Vec3(-4, 0, -3));
  Frames(1);
  EXPECT_LT(glm::distance(agent.transform().position(), Vec3(-4, 0, -3)), 0.2f) << "picked up from the new place";
  EXPECT_LT(WalkUntilArrived(agent, 15), 15.0f);
  EXPECT_NEAR(glm::distance(agent.transform().position(), kUpperGoal), 0, 0.07f);
}

TEST_F(NavTest, RemovalStopsTheAgentWhereItIs) {
  NavMeshAgent& agent = MakeAgent(kGroundStart);
  Node& walker = agent.node();
  ASSERT_TRUE(agent.SetDestination(kUpperGoal));
  Frames(30);
  auto& remover = world().CreateNode("Remover").AddComponent<Recorder>();
  Vec3 atRemoval;
  remover.onUpdate = [&] {
    // The callback keeps running in later frames, when the agent is gone, so it looks the
    // component up each time. Only the component is destroyed; the node stays for the checks.
    if (auto a = walker.GetComponent<NavMeshAgent>()) {
      atRemoval = walker.transform().position();
      world().Destroy(*a);
    }
  };
  Frames(1);
  // Compared exactly: the agent must not take its step later in the frame whose Update removed it.
  EXPECT_EQ(walker.transform().position(), atRemoval) << "moved in the frame it was removed";
  EXPECT_FALSE(walker.GetComponent<NavMeshAgent>());
  // The navmesh must let go of the agent as well, not just the node.
  EXPECT_EQ(nav().agentCount(), 0u);
  Frames(20);
  EXPECT_EQ(walker.transform().position(), atRemoval);
  EXPECT_TRUE(log_.Matching("[error]").empty());
}

TEST_F(NavTest, WithoutNavmeshTheAgentWaitsUnplaced) {
  NavMeshAgent& agent = MakeAgent(kGroundStart);
  nav().Clear();
  // Two refused calls and a move follow, yet only one error line is expected, so a chase that
  // retargets each frame does not flood the log.
  EXPECT_FALSE(agent.SetDestination(kUpperGoal));
  EXPECT_FALSE(agent.SetDestination(kUpperGoal));
  agent.Move(Vec3(1, 0, 0));
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_EQ(log_.Matching("[error] NavMeshAgent on 'Walker'").size(), 1u) << "one line until it is placed again";
  EXPECT_NEAR(agent.transform().position().x, kGroundStart.x, 1e-5f);

  ASSERT_TRUE(nav().LoadFromBytes(LevelBytes(), "TwoFloors"));
  // One frame is enough for the agent to find its place on the reloaded mesh; nobody warps it.
  Frames(1);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.SetDestination(kUpperGoal));
  EXPECT_FALSE(agent.SetDestination(Vec3(30, 0, 30))) << "no navmesh near the target";
  EXPECT_TRUE(agent.hasPath()) << "a refused target keeps the path it had";
}

TEST_F(NavTest, FieldsAreChecked) {
  NavMeshAgent& agent = MakeAgent(kGroundStart);
  // Bad values from code throw EngineError, while the same kind of mistake in content throws
  // ContentError from Deserialize.
  EXPECT_THROW(agent.SetSpeed(-1), EngineError);
  EXPECT_THROW(agent.SetAcceleration(std::nanf("")), EngineError);
  EXPECT_THROW(agent.SetDestination(Vec3(std::nanf(""), 0, 0)), EngineError);
  const auto fields = nlohmann::json::parse(R"({"speed": 4.5, "stoppingDistance": -0.3})");
  EXPECT_THROW(agent.Deserialize(ContentFields(fields, "Enemys/AI1.json", "/components/0")), ContentError);
  const auto good = nlohmann::json::parse(R"({"speed": 4.5, "angularSpeed": 360, "acceleration": 1,
                                              "stoppingDistance": 0.3, "autoBraking": false})");
  agent.Deserialize(ContentFields(good, "Enemys/AI1.json", "/components/0"));
  EXPECT_FLOAT_EQ(agent.speed(), 4.5f);
  EXPECT_FLOAT_EQ(agent.acceleration(), 1);
  EXPECT_FLOAT_EQ(agent.stoppingDistance(), 0.3f);
  EXPECT_FALSE(agent.autoBraking());
}

}  // namespace
}  // namespace burrow::testing

namespace burrow::testing {
namespace {

// Floors at the house's heights (0, 4.75, 9.3) joined by two flights of 19 steps, baked with
// the default settings: an agent climbs both and ends on the top floor at its true height,
// well inside the half-metre the seeker's arrival test allows.
using NavHouseTest = EngineTest;

TEST_F(NavHouseTest, ThreeFloorsAtTheHouseHeights) {
  navbake::Geometry g;
  // Builds each box from the same kind of fields that content files hold, already in world
  // coordinates, hence the identity matrix.
  const auto box = [&](Vec3 center, Vec3 size, NavArea area = NavArea::Walkable) {
    NavShape shape;
    shape.area = area;
    const nlohmann::json fields = {{"center", {center.x, center.y, center.z}}, {"size", {size.x, size.y, size.z}},
                                   {"area", area == NavArea::Walkable ? "walkable" : "obstacle"}};
    g.Add(ReadNavShape(ContentFields(fields, "house", "")), Mat4(1));
  };
  // The surface is the centre plus half the thickness: -0.1 + 0.1 is 0, 4.65 + 0.1 is 4.75 and 9.2
  // + 0.1 is 9.3.
  box({1, -0.1f, 0}, {22, 0.2f, 12});       // ground, x -10..12
  box({-3, 4.65f, 0}, {14, 0.2f, 12});      // first floor, x -10..4
  // It covers z -6 to 4.5 and ends where the first flight begins, so it does not roof over the
  // upper steps.
  box({5, 4.65f, -0.75f}, {2, 0.2f, 10.5f});  // and a landing beside the top of the first flight
  box({-6, 9.2f, 0}, {8, 0.2f, 12});        // second floor, x -10..-2
  const float tread = 6.0f / 19;
  // Both flights are solid blocks of growing height. The first rises 0.25 a step from x 10 to 4
  // and ends at 4.75; the second rises about 0.24 a step from x 4 to -2 and ends at 4.75 + 4.55 =
  // 9.3.
  for (int i = 0; i < 19; ++i) {
    const float topA = 4.75f * static_cast<float>(i + 1) / 19;  // up from the ground (x 10) towards -x
    box({10 - (static_cast<float>(i) + 0.5f) * tread, topA / 2, 5.25f}, {tread, topA, 1.5f});
    const float topB = 4.55f * static_cast<float>(i + 1) / 19;  // up from the first floor (x 4) towards -x
    box({4 - (static_cast<float>(i) + 0.5f) * tread, 4.75f + topB / 2, -5.25f}, {tread, topB, 1.5f});
  }
  InstallNav(engine_);
  world().CreateScene("House");
  NavMesh& nav = engine_.Service<NavMesh>();
  ASSERT_TRUE(nav.LoadFromBytes(navbake::Bake(g, {}), "house"));

  // All three floors cover this x and z. The search radius of 0.5 is far less than a storey, so a
  // hit cannot come from a neighbouring floor.
  for (const float height : {0.0f, 4.75f, 9.3f}) {
    NavHit hit;
    ASSERT_TRUE(nav.SamplePosition(Vec3(-7, height, 0), 0.5f, hit)) << height;
    EXPECT_NEAR(hit.position.y, height, 0.06f) << height;
  }
  Node& node = world().CreateNode("AI1");
  node.transform().SetPosition(Vec3(8, 0, -3));
  auto& agent = node.AddComponent<NavMeshAgent>();
  agent.SetSpeed(4.5f);
  agent.SetAngularSpeed(360);
  agent.SetAcceleration(1);
  agent.SetStoppingDistance(0.3f);
  const Vec3 goal(-6, 9.3f, 0);
  NavPath path;
  ASSERT_TRUE(nav.CalculatePath(node.transform().position(), goal, path));
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  ASSERT_TRUE(agent.SetDestination(goal));
  // Same bound as for the two-floor walk; with acceleration 1 the second term alone is 4.5 s.
  const float allowed = path.Length() / 4.5f + 4.5f / 1;
  for (int i = 0; i < static_cast<int>(allowed * 60) + 3 && agent.hasPath(); ++i) Frames(1);
  EXPECT_FALSE(agent.hasPath());
  const Vec3 d = node.transform().position() - goal;
  // The stopping distance of 0.3 leaves room inside the half unit allowed on each floor axis.
  EXPECT_LT(std::abs(d.x), 0.5f);
  EXPECT_LT(std::abs(d.y), 0.06f);
  EXPECT_LT(std::abs(d.z), 0.5f);
}

}  // namespace
}  // namespace burrow::testing
