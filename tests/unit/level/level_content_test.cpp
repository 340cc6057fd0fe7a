// The battle's content as the game code will rely on it: every hiding place reachable on the
// navmesh, the props and doors of the house, and the named parts of each character.
#include "app/modules.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/render/render_components.h"
#include "platform/timeline/timeline_asset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <unistd.h>

namespace burrow::testing {
namespace {

// Checks the built content against tables of points, names and limits, through a headless engine
// with the app's modules installed. The fixture sets up that engine with a throwaway preferences
// file and captures the log; tests then load the navmesh or the battle scene, or place one
// character or prop at a time and destroy it before the next. The checks lean on names, since
// bones, clips and parts are found by name. The camera flyover at the end needs no engine: it
// parses the timeline and samples it directly.
const std::vector<Vec3> kWaypoints = {{4, 0, -9},    {4, 0, -2},     {9, 0, -5.5},   {12, 4.75f, -6}, {0, 4.75f, -9},
                                      {2.5f, 4.75f, -5}, {11, 9.3f, -4}, {3, 9.3f, -9},  {8.5f, 9.3f, -9.5f},
                                      {-27, 0, -28}, {-20, 0, -2},   {-21, 0, 15},   {24, 0, -11},    {-20, 0, -20},
                                      {12, 0, -1.5f}};
const Vec3 kSpawn{7, 0, 20};

const std::set<std::string> kPropNames = {"FirFloorCup1",     "FirFloorCup2",     "FirFloorTeaPot1",    "FirFloorTeaPot2",
                                          "FirFloorVase1",    "FirFloorVase2",    "SecFloorGameHost",   "SecFloorGamePad1",
                                          "SecFloorGamePad2", "SecFloorGameProject", "SecFloorStereo", "ThiFloorPillow"};

std::string Text(const Vec3& v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")"; }

class LevelContentTest : public ::testing::Test {
 protected:
  LevelContentTest() : engine_(EngineConfig{BURROW_CONTENT_DIR, 1.0 / 60.0, 7}) {
    log::SetConsoleEnabled(false);
    // The options have to be filled in before InstallModules, which receives them through the
    // context.
    options_.headless = true;
    // Never the player's own store.
    options_.prefs = prefsFile_;
    ModuleContext context{engine_, options_, nullptr};
    app::InstallModules(context);
  }
  ~LevelContentTest() override {
    // The overload taking an error code does not throw, which matters here because an exception
    // leaving a destructor ends the whole test run.
    std::error_code ignored;
    std::filesystem::remove(prefsFile_, ignored);
    log::SetConsoleEnabled(true);
  }

  // Puts a prefab at the origin with the given turn and runs one frame before handing it back. The
  // caller destroys the node, or it stays in the world beside the next one placed.
  Handle<Node> Place(const std::string& path, const Vec3& euler = Vec3(0)) {
    const Handle<Node> node = engine_.resources().Instantiate(path, Vec3(0), EulerToQuat(euler));
    engine_.Frame();
    return node;
  }
  // Returns every match, the root included, so that a test can tell a missing name from a doubled
  // one. The pointers are good only until the node is destroyed.
  std::vector<Node*> Named(Node& root, const std::string& name) {
    std::vector<Node*> found;
    if (root.name() == name) found.push_back(&root);
    root.ForEachDescendant([&](Node& n) {
      if (n.name() == name) found.push_back(&n);
    });
    return found;
  }

  log::LogCapture log_;
  // The process id keeps test processes running side by side from sharing one file.
  const std::filesystem::path prefsFile_ =
      std::filesystem::temp_directory_path() / ("burrow-level-prefs-" + std::to_string(::getpid()) + ".db");
  ModuleOptions options_;
  // Declared last, so it is destroyed first, while the log capture and the options still exist.
  Engine engine_;
};

TEST_F(LevelContentTest, EveryHidingPlaceAndTheSpawnAreOnTheNavmeshAndJoined) {
  NavMesh& nav = engine_.Service<NavMesh>();
  ASSERT_TRUE(nav.Load(std::filesystem::path(BURROW_CONTENT_DIR) / "Scenes/BattleScene.navmesh"));
  std::vector<Vec3> points = kWaypoints;
  points.push_back(kSpawn);
  for (const Vec3& point : points) {
    NavHit hit;
    EXPECT_TRUE(nav.SamplePosition(point, 0.3f, hit)) << Text(point);
  }
  // Each pair is tried once and in one direction: 15 waypoints and the spawn make 16 points, so
  // 120 paths. The status is checked as well as the result, so a path that stops short does not
  // count.
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      NavPath path;
      EXPECT_TRUE(nav.CalculatePath(points[i], points[j], path) && path.status == NavPathStatus::Complete)
          << "no way from " << Text(points[i]) << " to " << Text(points[j]);
    }
}

TEST_F(LevelContentTest, TheHouseHoldsSeventeenPropsAndShutHingedDoors) {
  ASSERT_TRUE(engine_.scenes().LoadScene("BattleScene"));
  engine_.Frame();
  const auto props = engine_.world().FindAllWithTag("ShapeShifting");
  // Seventeen nodes share twelve names, so some props stand in the house more than once. The loop
  // below only rejects unknown names; it does not ask that each name appears.
  EXPECT_EQ(props.size(), 17u);
  for (const auto& prop : props) EXPECT_TRUE(kPropNames.contains(prop->name())) << prop->name();

  const auto doors = engine_.world().FindAllWithTag("Door");
  EXPECT_GE(doors.size(), 4u);
  for (const auto& door : doors) {
    SCOPED_TRACE(door->name());
    const float yaw = door->transform().eulerAngles().y;
    // Euler angles may read back as 0 to 360, so a door a hair below zero shows as nearly 360 and
    // has to pass too.
    EXPECT_TRUE(yaw < 1e-3f || yaw > 360 - 1e-3f) << "shut at Euler y 0";
    EXPECT_TRUE(door->GetComponent<physics::BoxCollider>());
    // The leaf runs from the pivot along +x: the node is the hinge. Open, it swings to -z.
    const Handle<Node> leaf = door->FindChild("Leaf");
    ASSERT_TRUE(leaf);
    // Mirrors the hinge through the leaf's centre to get the leaf's far edge: with the hinge at x
    // 1 and the centre at x 1.5, the edge is at 2. It is taken before the door is turned, as the
    // leaf moves with its parent.
    const Vec3 closedFar = leaf->transform().position() * 2.0f - door->transform().position();
    door->transform().SetEulerAngles({0, 90, 0});
    const Vec3 openFar = leaf->transform().position() * 2.0f - door->transform().position();
    // A quarter turn about y carries +x to -z, so the far edge ends level with the hinge in x and
    // lies beyond it in z. A pivot at the leaf's middle would fail this.
    EXPECT_NEAR(openFar.x, door->transform().position().x, 1e-3f);
    EXPECT_LT(openFar.z, door->transform().position().z - 0.5f);
    EXPECT_GT(closedFar.x, door->transform().position().x + 0.5f);
    door->transform().SetEulerAngles({0, 0, 0});
  }
}

TEST_F(LevelContentTest, CharactersHaveTheirNamedPartsOnceAnAnimatorAndAnAgent) {
  const std::vector<std::string> rabbits = {"Rabbit1",    "Rabbit2",    "Rabbit3",    "Rabbit4",    "Rabbit5",
                                            "Rabbit_Ab1", "Rabbit_Ab2", "Rabbit_Ab3", "Rabbit_Ab4", "Rabbit_Ab5"};
  std::vector<std::string> all;
  for (const auto& name : rabbits) all.push_back("MainChar/" + name);
  all.insert(all.end(), {"Enemys/AI1", "Enemys/AI2"});
  for (const std::string& path : all) {
    SCOPED_TRACE(path);
    const bool player = path.starts_with("MainChar/");
    const Handle<Node> character = Place(path);
    ASSERT_TRUE(character);
    for (const char* part : {"Pos", "FollowPoint", "RayPoint", "Entity"}) EXPECT_EQ(Named(*character, part).size(), 1u) << part;
    EXPECT_EQ(Named(*character, "Heart").size(), player ? 1u : 0u);
    const Handle<Node> entity = character->FindChild("Entity");
    ASSERT_TRUE(entity) << "Entity is a direct child";
    // One smooth body: one skinned mesh, every bone it names found once under the character.
    const auto skins = character->GetComponentsInChildren<SkinnedMeshRenderer>();
    ASSERT_EQ(skins.size(), 1u);
    EXPECT_EQ(&skins.front()->node(), entity.TryGet());
    const auto mesh = skins.front()->mesh();
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->skinned());
    // One material for each submesh, so no part of the body is left without one.
    EXPECT_EQ(skins.front()->materials().size(), mesh->submeshes.size());
    for (const std::string& bone : mesh->boneNames) EXPECT_EQ(Named(*character, bone).size(), 1u) << bone;
    if (player) {
      // The dissolve holds ten materials; the heart's effect reads two of one renderer.
      std::size_t materials = 0;
      for (const auto& skinned : character->GetComponentsInChildren<SkinnedMeshRenderer>())
        materials += skinned->materials().size();
      EXPECT_LE(materials, 10u);
      const auto heart = Named(*character, "Heart");
      ASSERT_EQ(heart.size(), 1u);
      const auto hearts = heart.front()->GetComponentsInChildren<MeshRenderer>(true);
      ASSERT_EQ(hearts.size(), 1u);
      EXPECT_GE(hearts.front()->materials().size(), 2u);
    }
    EXPECT_TRUE(character->GetComponent<NavMeshAgent>());
    const Handle<Animator> animator = character->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_TRUE(animator->HasParameter(player ? "StateIndex" : "StartIndex"));
    // The clips the controller names, loaded, each moving bones this character has.
    std::set<std::string> clips;
    for (const auto& clip : animator->runtimeAnimatorController().animationClips()) {
      clips.insert(clip.name());
      EXPECT_GT(clip.length(), 0) << clip.name();
      EXPECT_FALSE(clip.data().curves.empty()) << clip.name();
      // A curve names its bone by text, so a missing or doubled name would leave the motion
      // without one clear target.
      for (const auto& curve : clip.data().curves) EXPECT_EQ(Named(*character, curve.bone).size(), 1u) << clip.name() << " " << curve.bone;
    }
    const std::vector<const char*> named = player ? std::vector<const char*>{"Idle", "Walk", "WalkBack", "OpenDoor", "CloseDoor", "Catch"}
                                                  : std::vector<const char*>{"Idle", "Walk", "Catch"};
    // Clips beyond these are allowed; only the absence of a listed one fails.
    for (const char* clip : named) EXPECT_TRUE(clips.contains(clip)) << clip;
    engine_.world().Destroy(*character);
  }
  // The capture began with the fixture, so this covers installing the modules as well as every
  // character placed above.
  EXPECT_THAT(log_.Matching("[error]"), ::testing::IsEmpty());
}

TEST_F(LevelContentTest, PropsPlacedUprightStandOnTheirBase) {
  for (const std::string& name : kPropNames) {
    SCOPED_TRACE(name);
    // Turning -90 degrees about x takes the model's +z to world +y, so a prop modelled with z up
    // stands upright.
    const Handle<Node> prop = Place("ShapeShiftObjects/" + name, {-90, 0, 0});
    ASSERT_TRUE(prop);
    // A copy fades in through the first material of each of at most five renderers.
    const auto renderers = prop->GetComponentsInChildren<MeshRenderer>();
    EXPECT_LE(renderers.size(), 5u);
    for (const auto& renderer : renderers) EXPECT_EQ(renderer->materials().size(), 1u) << renderer->node().name();
    const auto filters = prop->GetComponentsInChildren<MeshFilter>();
    ASSERT_FALSE(filters.empty());
    // Starts inside out, so the first vertex replaces both corners whatever its position.
    Vec3 low(1e9f), high(-1e9f);
    for (const Handle<MeshFilter>& filter : filters) {
      ASSERT_TRUE(filter->mesh());
      const Mat4& world = filter->transform().localToWorld();
      for (const auto& vertex : filter->mesh()->vertices) {
        // Measured in world space, after the turn; in the mesh's own axes height and depth would
        // be swapped.
        const Vec3 p = Vec3(world * Vec4(vertex.position, 1));
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
    }
    EXPECT_NEAR(low.y, 0, 0.01f) << "base at the origin";
    EXPECT_GT(high.y, 0.1f);
    if (name.find("Vase") != std::string::npos || name.find("TeaPot") != std::string::npos) {
      // A model built with y up would be laid along z by the turn, and its depth would then exceed
      // its height.
      EXPECT_GT(high.y - low.y, high.z - low.z) << "taller than deep";
    }
    engine_.world().Destroy(*prop);
  }
}

}  // namespace
}  // namespace burrow::testing

namespace burrow::testing {
namespace {

// The Catch opening flies round the house: it keeps the house near the middle of the view
// until it comes down behind the rabbit, and never comes near the roof or the walls.
TEST(CatchOpeningTest, TheFlyoverKeepsTheHouseInFrameAndClearOfTheRoof) {
  std::ifstream file(std::string(BURROW_CONTENT_DIR) + "/Timelines/CatchOpening.json");
  ASSERT_TRUE(file) << "the opening's timeline";
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const timeline::TimelineAsset opening = timeline::ParseTimeline("Timelines/CatchOpening", text);
  ASSERT_EQ(opening.transforms.size(), 1u);
  const timeline::TransformTrack& camera = opening.transforms.front();
  // The house with its roof and chimney, and the middle of it.
  const Vec3 houseMin{-4.6f, 0, -13.8f}, houseMax{14.6f, 16.8f, 1.8f};
  const Vec3 middle{5, 6, -6};
  constexpr float kClearance = 8;        // metres from the house's box
  constexpr float kMostOffCentre = 20;  // degrees between the view and the house's middle
  constexpr float kDownBehindTheRabbit = 4.0f;
  // Samples every 0.05 s, about eighty poses. Both tracks must give a value at each of them, since
  // the results are dereferenced unchecked.
  for (float t = 0; t <= kDownBehindTheRabbit; t += 0.05f) {
    const Vec3 eye = *camera.PositionAt(t);
    // Clamping the eye to the box gives the box's closest point. An eye at (5, 30, -6) clamps to
    // (5, 16.8, -6), 13.2 away, which passes; an eye inside the box clamps to itself and fails
    // with 0.
    const Vec3 nearest = glm::clamp(eye, houseMin, houseMax);
    EXPECT_GT(glm::distance(eye, nearest), kClearance) << "at " << t << " s";
    const Vec3 forward = *camera.RotationAt(t) * Vec3(0, 0, 1);
    // Both vectors have unit length, so their dot product is the cosine of the angle between them:
    // 0.95 is about 18 degrees and passes, 0.9 is about 26 and fails.
    const float off = glm::degrees(std::acos(glm::dot(forward, glm::normalize(middle - eye))));
    EXPECT_LT(off, kMostOffCentre) << "at " << t << " s";
  }
}

}  // namespace
}  // namespace burrow::testing
