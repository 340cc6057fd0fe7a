// The bake: deterministic bytes from the library, the tool and the build; how scene content
// becomes geometry; errors that name the field.
#include "nav_fixture.h"
#include "platform/engine/content.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace burrow::testing {
namespace {

using ::testing::HasSubstr;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// vector, which can't equal the baked bytes once the test has asserted that those are longer than
// 1000.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class NavBakeTest : public EngineTest {
 protected:
  // Runs through the shell, with stderr sent to root_/stderr.txt, which a later run overwrites.
  // Callers test the result for zero or not zero and read that file for the reason. The arguments
  // are passed on as written, so any quoting is up to the caller.
  int RunTool(const std::string& arguments) {
    const std::string command = std::string(NAV_BAKE_TOOL) + " " + arguments + " 2> " + (root_ / "stderr.txt").string();
    return std::system(command.c_str());
  }
  // "Scenes/Test.json" is just the name given to the parsed text; no such file is written.
  // Templates are looked up under root_, so a test writes them with WriteContent before it calls
  // this.
  navbake::Geometry Collect(const std::string& sceneText) {
    return navbake::CollectGeometry(nlohmann::json::parse(sceneText), "Scenes/Test.json", {root_});
  }
};

TEST_F(NavBakeTest, LibraryToolAndBuildGiveTheSameBytes) {
  const auto& baked = LevelBytes();
  // Rules out a bake so small that the equality checks below would prove little.
  ASSERT_GT(baked.size(), 1000u);
  // LevelBytes() is cached for the process, so BakeLevel() is called here to run the bake a second
  // time.
  EXPECT_EQ(BakeLevel(), baked) << "a second bake differs";
  EXPECT_EQ(ReadBytes(NAV_BUILD_BAKED), baked) << "burrow_bake_navmesh wrote something else";

  const auto out = root_ / "Scenes" / "TwoFloors.navmesh";
  const auto dep = root_ / "TwoFloors.d";
  ASSERT_EQ(RunTool("--scene " + kLevelFile + " --content " + root_.string() + " --out " + out.string() +
                    " --depfile " + dep.string()),
            0)
      << ReadText(root_ / "stderr.txt");
  EXPECT_EQ(ReadBytes(out), baked);
  // The depfile has to list the scene, or a build relying on it would not bake again when the
  // scene changes.
  EXPECT_THAT(ReadText(dep), HasSubstr("TwoFloors.json"));
}

TEST_F(NavBakeTest, ToolFailureLeavesNoFileAndSaysWhy) {
  WriteContent("Scenes/Bad.json", R"({"nodes": [{"components": [{"type": "NavGeometry", "area": "lava"}]}]})");
  const auto out = root_ / "Bad.navmesh";
  EXPECT_NE(RunTool("--scene " + (root_ / "Scenes/Bad.json").string() + " --out " + out.string()), 0);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_THAT(ReadText(root_ / "stderr.txt"), HasSubstr("Bad.json#/nodes/0/components/0/area"));
}

// The scene node's position replaces the template's own [50, 50, 50]; were the two added, the box
// would lie near y 51. Scale must act before the parent's turn: 2 x 4 becomes 4 x 4, which a
// quarter turn leaves alike. Scaling after the turn would give 8 x 2 instead.
TEST_F(NavBakeTest, TemplatesPlacementAndInactiveNodes) {
  WriteContent("Props/Slab.json", R"({"name": "Slab", "position": [50, 50, 50],
      "components": [{"type": "NavGeometry", "size": [2, 0.2, 4]}],
      "children": [{"name": "Hidden", "active": false, "components": [{"type": "NavGeometry"}]}]})");
  const auto geometry = Collect(R"({"nodes": [
      {"name": "Parent", "position": [10, 0, 0], "rotation": [0, 90, 0], "children": [
        {"template": "Props/Slab", "position": [0, 1, 0], "scale": [2, 1, 1]}]}]})");
  // There is one area per triangle, and a box has six faces of two triangles. An included child
  // would double the 12.
  ASSERT_EQ(geometry.areas.size(), 12u) << "one box; the inactive child is left out";
  Vec3 lo(1e9f), hi(-1e9f);
  for (std::size_t i = 0; i < geometry.vertices.size(); i += 3) {
    const Vec3 v(geometry.vertices[i], geometry.vertices[i + 1], geometry.vertices[i + 2]);
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Local box 4 x 0.2 x 4 after the scale, then turned 90 degrees about y under the parent.
  EXPECT_NEAR(lo.x, 8, 1e-4);
  EXPECT_NEAR(hi.x, 12, 1e-4);
  EXPECT_NEAR(lo.z, -2, 1e-4);
  EXPECT_NEAR(hi.z, 2, 1e-4);
  EXPECT_NEAR(lo.y, 0.9, 1e-4);
  EXPECT_NEAR(hi.y, 1.1, 1e-4);
}

// A scale with one negative axis reverses the corner order of a triangle, so a normal taken from
// that order would turn a floor into a ceiling.
TEST_F(NavBakeTest, MirroredAndRawMeshFloorsStayWalkable) {
  // A floor under a mirroring scale, and a raw quad wound clockwise seen from above.
  const auto geometry = Collect(R"({"nodes": [
      {"scale": [-1, 1, 1], "components": [{"type": "NavGeometry", "size": [6, 0.2, 6]}]},
      {"position": [10, 0, 0], "components": [{"type": "NavGeometry", "shape": "mesh",
        "vertices": [-3, 0, -3,  -3, 0, 3,  3, 0, 3,  3, 0, -3], "triangles": [0, 1, 2, 0, 2, 3]}]}]})");
  NavMesh nav;
  ASSERT_TRUE(nav.LoadFromBytes(navbake::Bake(geometry, {}), "mirrored"));
  NavHit hit;
  // The floors span x -3..3 and 7..13. With 4 m between them, a 0.5 m search at one centre can't
  // be answered by the other floor.
  EXPECT_TRUE(nav.SamplePosition(Vec3(0, 0.1f, 0), 0.5f, hit));
  EXPECT_TRUE(nav.SamplePosition(Vec3(10, 0, 0), 0.5f, hit));
}

TEST_F(NavBakeTest, ContentErrorsNameTheField) {
  WriteContent("Props/Loop.json", R"({"template": "Props/Loop"})");
  // The triangle case has nine numbers, so three vertices with indices 0 to 2, and index 3 at
  // position 2 is the one named. The looping template is reported inside the template's own file,
  // hence "#/template" without a node path.
  const struct {
    const char* scene;
    const char* pointer;
  } cases[] = {
      {R"({"nodes": [{"components": [{"type": "NavGeometry", "area": "lava"}]}]})", "#/nodes/0/components/0/area"},
      {R"({"nodes": [{"components": [{"type": "NavGeometry", "size": [0, 1, 1]}]}]})", "#/nodes/0/components/0/size"},
      {R"({"nodes": [{"children": [{"components": [{"type": "NavGeometry", "shape": "mesh",
          "vertices": [0, 0, 0, 1, 0, 0, 0, 0, 1], "triangles": [0, 1, 3]}]}]}]})",
       "#/nodes/0/children/0/components/0/triangles/2"},
      {R"({"nodes": [{"template": "Props/Missing"}]})", "#/nodes/0/template"},
      {R"({"nodes": [{"template": "../outside"}]})", "#/nodes/0/template"},
      {R"({"nodes": [{"template": "Props/Loop"}]})", "#/template"},
  };
  for (const auto& c : cases) {
    try {
      Collect(c.scene);
      // Records a failure and lets the loop go on to the remaining cases.
      ADD_FAILURE() << "accepted " << c.scene;
    } catch (const ContentError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.pointer)) << c.scene;
    }
  }
  // The node list is empty, so the slope is the one value here that can be refused.
  try {
    navbake::ReadSettings(nlohmann::json::parse(R"({"settings": {"navigation": {"agentSlope": 95}}, "nodes": []})"),
                          "Scenes/Test.json");
    ADD_FAILURE() << "accepted a slope of 95 degrees";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), HasSubstr("#/settings/navigation/agentSlope"));
  }
}

TEST_F(NavBakeTest, NothingWalkableIsAnError) {
  const auto walls = Collect(R"({"nodes": [{"components": [{"type": "NavGeometry", "area": "obstacle"}]}]})");
  EXPECT_THROW(navbake::Bake(walls, {}), EngineError);
  // Walkable, but too narrow for the agent once its radius is taken off.
  const auto plank = Collect(R"({"nodes": [{"components": [{"type": "NavGeometry", "size": [0.4, 0.1, 5]}]}]})");
  // The plank is 0.4 m wide, so a radius of 0.2 m or more, taken off both long sides, leaves
  // nothing to stand on.
  EXPECT_THROW(navbake::Bake(plank, {}), EngineError);
}

}  // namespace
}  // namespace burrow::testing
