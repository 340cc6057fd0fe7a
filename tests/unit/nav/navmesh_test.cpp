// The NavMesh service: queries over the two-floor level, refusing damaged data, and loading
// a scene's navmesh with the scene.
#include "nav_fixture.h"
#include "platform/nav/navmesh_file.h"

#include <gmock/gmock.h>

#include <cstring>

namespace burrow::testing {
namespace {

using ::testing::HasSubstr;

// The parameter chooses the bake: false keeps the solo mesh that NavTest's constructor loaded,
// true replaces it with the tiled one.
class NavMeshQueryTest : public NavTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NavMeshQueryTest, PathFromGroundToUpperFloorTakesTheStair) {
  if (GetParam()) {
    ASSERT_TRUE(nav().LoadFromBytes(BakeLevel(true), "TwoFloors tiled"));
  }
  NavPath path;
  ASSERT_TRUE(nav().CalculatePath(kGroundStart, kUpperGoal, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // Start, goal and at least one bend, since no straight walk joins the two floors.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(path.corners.front().y, 0, 0.06);
  EXPECT_NEAR(path.corners.back().x, kUpperGoal.x, 0.01);
  EXPECT_NEAR(path.corners.back().y, 3, 0.06);
  // Where the corners fall depends on the polygons, so either sign of the stair will do: a corner
  // part of the way up, or a turn at its foot.
  bool onStair = false;
  for (const Vec3& c : path.corners) onStair |= c.x > 0 && c.x < 5.2f && c.z > 2.5f && c.y > 0.1f && c.y < 2.9f;
  bool atStairFoot = false;
  for (const Vec3& c : path.corners) atStairFoot |= c.x > 4.5f && c.z > 2.5f && c.y < 0.4f;
  EXPECT_TRUE(onStair || atStairFoot) << "the path does not go by the stair";
  // Up the 5 m stair run from its foot near x 5 and back along the upper floor.
  EXPECT_GT(path.Length(), 15.0f);
  EXPECT_LT(path.Length(), 20.0f);

  // Down again: the same corners the other way round, whichever end the search set out from.
  NavPath back;
  // Searching back from the returned corners, not from the original points, gives both searches
  // the same ends on the mesh.
  ASSERT_TRUE(nav().CalculatePath(path.corners.back(), path.corners.front(), back));
  ASSERT_EQ(back.corners.size(), path.corners.size());
  for (std::size_t i = 0; i < path.corners.size(); ++i)
    EXPECT_LT(glm::distance(back.corners[path.corners.size() - 1 - i], path.corners[i]), 0.01f) << i;

  // The path still holds the earlier result, so the checks below also show that a failed search
  // empties it.
  EXPECT_FALSE(nav().CalculatePath(kGroundStart, Vec3(30, 0, 30), path)) << "an end far off the navmesh";
  EXPECT_EQ(path.status, NavPathStatus::Invalid);
  EXPECT_TRUE(path.corners.empty());
}

INSTANTIATE_TEST_SUITE_P(SoloAndTiled, NavMeshQueryTest, ::testing::Bool());

TEST_F(NavTest, NearestPointAndSurfaceRays) {
  NavHit hit;
  ASSERT_TRUE(nav().SamplePosition(Vec3(1, 0.5f, -1), 1.0f, hit));
  EXPECT_NEAR(hit.position.y, 0, 0.06);
  EXPECT_NEAR(hit.distance, 0.5f, 0.06);
  ASSERT_TRUE(nav().SamplePosition(Vec3(-3, 3.4f, 0), 1.0f, hit));
  EXPECT_NEAR(hit.position.y, 3, 0.06) << "over two floors, the nearer one";
  // The upper floor is 7 m below this point. The hit was filled by the call before, so a miss has
  // to reset it.
  EXPECT_FALSE(nav().SamplePosition(Vec3(0, 10, 0), 1.0f, hit));
  EXPECT_FALSE(hit.hit);

  // Into the east wall: stopped by the navmesh edge one agent radius short of it.
  ASSERT_TRUE(nav().Raycast(Vec3(0, 0, -2), Vec3(10, 0, -2), hit));
  // The wall stands at x 6 and the agent's radius is 0.3 m, so the mesh ends near 5.7. The normal
  // points back against the ray.
  EXPECT_NEAR(hit.position.x, 5.7f, 0.1f);
  EXPECT_NEAR(hit.position.z, -2, 0.01f);
  EXPECT_NEAR(hit.normal.x, -1, 0.01f);
  // Off the upper floor's open edge: the ray stops at the ledge, it does not drop.
  ASSERT_TRUE(nav().Raycast(Vec3(-3, 3, -2), Vec3(3, 3, -2), hit));
  // The same radius taken off the floor's edge at x 0 gives -0.3.
  EXPECT_NEAR(hit.position.x, -0.3f, 0.1f);
  // False means nothing was in the way, and the hit then holds the end of the ray.
  EXPECT_FALSE(nav().Raycast(Vec3(0, 0, -2), Vec3(3, 0, -2), hit));
  EXPECT_NEAR(hit.position.x, 3, 1e-4);
  EXPECT_TRUE(nav().Raycast(Vec3(0, 20, 0), Vec3(3, 20, 0), hit)) << "a start off the navmesh is blocked";
}

TEST_F(NavTest, DamagedDataIsRefused) {
  const auto& good = LevelBytes();
  const auto flipped = [&] {
    auto b = good;
    // One flipped bit in the middle of the file leaves its length unchanged.
    b[b.size() / 2] ^= 0x20;
    return b;
  }();
  // Counts that disagree with the tile's size, behind a valid hash: only the tile check sees it.
  const auto inconsistent = [&] {
    NavMeshFile file = ReadNavMeshFile(good);
    int polys;
    // The seventh int of Detour's tile header is the polygon count. It is copied out and back with
    // memcpy because the tile is a plain run of bytes.
    std::memcpy(&polys, file.tiles[0].data() + 6 * sizeof(int), sizeof polys);
    polys += 1;
    std::memcpy(file.tiles[0].data() + 6 * sizeof(int), &polys, sizeof polys);
    return WriteNavMeshFile(file);
  }();
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"other file", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 9)},
      {"flipped byte", flipped},
      {"tile counts", inconsistent},
  };
  // The first case meets the mesh loaded by the constructor, so it also shows that a refused load
  // drops the old mesh instead of keeping it.
  for (const auto& c : cases) {
    log_.Clear();
    EXPECT_FALSE(nav().LoadFromBytes(c.bytes, "Broken")) << c.what;
    EXPECT_FALSE(nav().hasNavMesh()) << c.what;
    EXPECT_TRUE(log_.Contains("[error] cannot load navmesh \"Broken\": ")) << c.what;
    NavPath path;
    EXPECT_FALSE(nav().CalculatePath(kGroundStart, kUpperGoal, path)) << c.what;
  }
  // Refusals leave the service able to load good data again.
  EXPECT_TRUE(nav().LoadFromBytes(good, "TwoFloors"));
}

TEST_F(NavTest, SceneLoadBringsItsNavmesh) {
  WriteContent("Scenes/TwoFloors.json", ReadJson(kLevelFile).dump());
  {
    std::ofstream out(root_ / "Scenes/TwoFloors.navmesh", std::ios::binary);
    out.write(reinterpret_cast<const char*>(LevelBytes().data()), static_cast<std::streamsize>(LevelBytes().size()));
  }
  WriteContent("Scenes/Menu.json", R"({"name": "Menu", "nodes": []})");
  WriteContent("Scenes/Unbaked.json", R"({"name": "Unbaked", "settings": {"navigation": {}}, "nodes": []})");

  nav().Clear();
  ASSERT_TRUE(engine_.scenes().LoadScene("TwoFloors"));
  EXPECT_TRUE(nav().hasNavMesh());
  EXPECT_NEAR(nav().bakedAgent().radius, 0.3f, 1e-6);
  const auto walker = world().Find("Walker");
  ASSERT_TRUE(walker);
  const auto agent = walker->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(agent);
  EXPECT_TRUE(agent->isOnNavMesh()) << "placed as it woke";
  EXPECT_FLOAT_EQ(agent->angularSpeed(), 360);
  EXPECT_TRUE(agent->SetDestination(kUpperGoal));

  ASSERT_TRUE(engine_.scenes().LoadScene("Menu"));
  EXPECT_FALSE(nav().hasNavMesh());
  EXPECT_TRUE(log_.Matching("[error]").empty());
}

// A scene that declares navigation and cannot have its navmesh does not run: nobody in it could
// move. The load fails with one line naming the file, and the scene before it stays.
TEST_F(NavTest, ASceneWithoutItsNavmeshIsRefused) {
  WriteContent("Scenes/Menu.json", R"({"name": "Menu", "nodes": []})");
  WriteContent("Scenes/Unbaked.json", R"({"name": "Unbaked", "settings": {"navigation": {}}, "nodes": []})");
  WriteContent("Scenes/Damaged.json", R"({"name": "Damaged", "settings": {"navigation": {}}, "nodes": []})");
  {
    std::vector<std::uint8_t> bytes = LevelBytes();
    bytes.resize(bytes.size() / 2);
    std::ofstream out(root_ / "Scenes/Damaged.navmesh", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ASSERT_TRUE(engine_.scenes().LoadScene("Menu"));
  const struct {
    const char* scene;
    const char* line;
  } cases[] = {
      {"Unbaked", "[error] cannot load scene \"Unbaked\": its navmesh \"Scenes/Unbaked.navmesh\" is missing"},
      {"Damaged", "[error] cannot load scene \"Damaged\": its navmesh \"Scenes/Damaged.navmesh\" is refused: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    log_.Clear();
    EXPECT_FALSE(engine_.scenes().LoadScene(c.scene));
    ASSERT_EQ(log_.Matching("[error]").size(), 1u) << ::testing::PrintToString(log_.Lines());
    EXPECT_EQ(log_.Matching("[error]")[0].rfind(c.line, 0), 0u) << log_.Matching("[error]")[0];
    EXPECT_EQ(engine_.scenes().activeSceneName(), "Menu");
  }
}

}  // namespace
}  // namespace burrow::testing
