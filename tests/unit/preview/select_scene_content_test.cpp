// What the select scene's code expects of its content: the character panel looks up both
// parents and all ten rabbits among the active nodes when it starts, the turntable names its
// pedestal, and the wall spins about its own face only while it stands square to the view.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

json LoadScene() {
  std::ifstream in(std::string(BURROW_SOURCE_CONTENT_DIR) + "/Scenes/SelectScene.json");
  return json::parse(in);
}

bool Active(const json& node) { return node.value("active", true); }

// Every node, with the path of its ancestors.
void Walk(const json& nodes, std::vector<const json*>& path,
          const std::function<void(const json&, const std::vector<const json*>&)>& visit) {
  for (const json& node : nodes) {
    visit(node, path);
    path.push_back(&node);
    if (node.contains("children")) Walk(node["children"], path, visit);
    path.pop_back();
  }
}

std::vector<const json*> Named(const json& scene, const std::string& name) {
  std::vector<const json*> found;
  std::vector<const json*> path;
  Walk(scene["nodes"], path, [&](const json& node, const std::vector<const json*>& ancestors) {
    bool active = Active(node);
    for (const json* a : ancestors) active = active && Active(*a);
    if (active && node.value("name", "") == name) found.push_back(&node);
  });
  return found;
}

const json* Component(const json& node, const std::string& type) {
  if (node.contains("components"))
    for (const json& c : node["components"])
      if (c.value("type", "") == type) return &c;
  return nullptr;
}

TEST(SelectSceneContent, BothParentsHoldTheirFiveRabbitsOnceAndActive) {
  const json scene = LoadScene();
  const std::vector<std::pair<std::string, std::string>> lists = {{"NormalMainChar", "Rabbit"},
                                                                  {"AbNormalMainChar", "Rabbit_Ab"}};
  for (const auto& [parentName, prefix] : lists) {
    SCOPED_TRACE(parentName);
    const auto parents = Named(scene, parentName);
    ASSERT_EQ(parents.size(), 1u);
    for (int i = 1; i <= 5; ++i) {
      const std::string name = prefix + std::to_string(i);
      int under = 0;
      std::vector<const json*> path;
      Walk((*parents[0])["children"], path, [&](const json& node, const std::vector<const json*>&) {
        if (node.value("name", "") == name && Active(node)) {
          ++under;
          EXPECT_EQ(node.value("template", ""), "MainChar/" + name);
        }
      });
      EXPECT_EQ(under, 1) << name;
    }
  }
  EXPECT_EQ(Named(scene, "Canvas").size(), 1u);
}

TEST(SelectSceneContent, TurntableWallLightAndOneMainCamera) {
  const json scene = LoadScene();
  int turntables = 0, walls = 0, lights = 0, mainCameras = 0;
  std::vector<const json*> path;
  Walk(scene["nodes"], path, [&](const json& node, const std::vector<const json*>&) {
    if (const json* c = Component(node, "SliderScreenMainCharRotate")) {
      ++turntables;
      EXPECT_EQ(Named(scene, c->value("Stone", "")).size(), 1u) << "the pedestal it names";
    }
    if (const json* c = Component(node, "SelectSceneBgWallRot")) {
      ++walls;
      EXPECT_NE(c->value("Angle", 0.0), 0.0);
      // Unrotated: the spin axis (its forward, taken in its own space) is then its own face normal.
      EXPECT_FALSE(node.contains("rotation") && node["rotation"] != json::array({0, 0, 0}));
    }
    if (Component(node, "DirectionalLight")) ++lights;
    if (const json* c = Component(node, "Camera"); c && c->value("main", false)) ++mainCameras;
  });
  EXPECT_EQ(turntables, 1);
  EXPECT_EQ(walls, 1);
  EXPECT_GE(lights, 1);
  EXPECT_EQ(mainCameras, 1);
}

}  // namespace
