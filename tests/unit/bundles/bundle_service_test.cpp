#include "platform/bundles/bundle_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../engine/engine_fixture.h"
#include "test_zip.h"

namespace burrow {
namespace {

using ::testing::ElementsAre;

class Loader : public Behaviour {
  BURROW_COMPONENT(Loader)
};

Routine LoadAndBuild(BundleService& bundles, std::string name, bool* finished) {
  BundleRequest request = bundles.LoadAsync(name);
  co_await request.Operation();
  if (auto bundle = request.Result()) bundles.Instantiate(*bundle, "CubeWall");
  *finished = true;
}

class BundleServiceTest : public testing::EngineTest {
 protected:
  BundleServiceTest() {
    test::WriteFile(dir_.Path() / "walls.001",
                    test::MakeBundleZip("walls.001", {}, {{"Brick.json", R"({"name": "Brick"})"}}));
    test::WriteFile(dir_.Path() / "cube_wall.001",
                    test::MakeBundleZip("cube_wall.001", {"walls.001"},
                                        {{"CubeWall.json", R"({"name": "CubeWall", "position": [1, 2, 3],
                                                               "children": [{"name": "Cap"}]})"},
                                         {"Textures/Wall.png", "png"},
                                         {"Door.json", R"({"name": "Door"})"},
                                         {"Broken.json", R"({"name": 5})"}}));
  }
  std::vector<std::string> Roots() {
    std::vector<std::string> names;
    for (Node* node : world().activeScene()->roots()) names.push_back(node->name());
    return names;
  }

  test::TempFolder dir_;
  BundleService& bundles_ = engine_.AddService(std::make_shared<BundleService>(engine_, dir_.Path()));
};

TEST_F(BundleServiceTest, InstantiatesTemplatesFromABundle) {
  const auto bundle = bundles_.Load("cube_wall.001");
  ASSERT_TRUE(bundle);
  const Handle<Node> wall = bundles_.Instantiate(*bundle, "CubeWall");
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->transform().position(), Vec3(1, 2, 3));
  EXPECT_TRUE(wall->FindChild("Cap"));
  EXPECT_TRUE(world().Find("CubeWall"));

  log_.Clear();
  EXPECT_FALSE(bundles_.Instantiate(*bundle, "Missing"));
  EXPECT_FALSE(bundles_.Instantiate(*bundle, "../CubeWall"));
  EXPECT_THAT(log_.Lines(), ElementsAre("[error] bundle 'cube_wall.001': no template 'Missing'",
                                        "[error] bundle 'cube_wall.001': rejected asset name '../CubeWall.json'",
                                        "[error] bundle 'cube_wall.001': no template '../CubeWall'"));

  // Every template in the bundle's order; the one that does not parse is left out with its error.
  for (const auto& node : std::vector<Handle<Node>>(world().activeScene()->roots().begin(),
                                                    world().activeScene()->roots().end()))
    world().DestroyImmediate(*node);
  log_.Clear();
  const auto all = bundles_.InstantiateAll(*bundle);
  EXPECT_EQ(all.size(), 2u);
  EXPECT_THAT(Roots(), ElementsAre("CubeWall", "Door"));
  ASSERT_EQ(log_.Matching("[error]").size(), 1u);
  EXPECT_THAT(log_.Matching("[error]").front(), ::testing::HasSubstr("cube_wall.001/Broken.json#/name"));
}

TEST_F(BundleServiceTest, ARoutineWaitsForABackgroundLoad) {
  auto& loader = world().CreateNode("Loader").AddComponent<Loader>();
  bool finished = false;
  loader.StartRoutine(LoadAndBuild(bundles_, "cube_wall.001", &finished));
  for (int i = 0; i < 5000 && !finished; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(finished);
  EXPECT_TRUE(world().Find("CubeWall"));
  EXPECT_TRUE(bundles_.folder().Loaded("walls.001"));
}

}  // namespace
}  // namespace burrow
