// The two-floor test level (tests/unit/nav/data/TwoFloors.json), baked once per process,
// and an engine with navigation installed and that navmesh loaded.
//
//   ground floor: top at y 0, x -6..6, z -4..4, walls all round
//   upper floor:  top at y 3, over x -6..0
//   stair:        twelve 0.25 m steps along z 2.5..4, from x 5 (bottom) up to x 0 (top)
#pragma once

#include "../engine/engine_fixture.h"
#include "navbake.h"
#include "platform/nav/nav.h"
#include "platform/nav/nav_module.h"

#include <fstream>
#include <sstream>

namespace burrow::testing {

inline nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

inline const std::string kLevelFile = std::string(NAV_TEST_DATA) + "/TwoFloors.json";

inline std::vector<std::uint8_t> BakeLevel(bool tiled = false) {
  nlohmann::json scene = ReadJson(kLevelFile);
  if (tiled) scene["settings"]["navigation"]["tiled"] = true, scene["settings"]["navigation"]["tileSize"] = 3.2;
  return navbake::Bake(navbake::CollectGeometry(scene, kLevelFile, {}), navbake::ReadSettings(scene, kLevelFile));
}

inline const std::vector<std::uint8_t>& LevelBytes() {
  static const std::vector<std::uint8_t> bytes = BakeLevel();
  return bytes;
}

inline const Vec3 kGroundStart{4, 0, -2};
inline const Vec3 kUpperGoal{-3, 3, -2};

class NavTest : public EngineTest {
 protected:
  NavTest() {
    InstallNav(engine_);
    world().CreateScene("Level");
    EXPECT_TRUE(nav().LoadFromBytes(LevelBytes(), "TwoFloors"));
  }
  NavMesh& nav() { return engine_.Service<NavMesh>(); }

  NavMeshAgent& MakeAgent(const Vec3& at, float speed = 3.5f, float acceleration = 8, float stop = 0) {
    Node& node = world().CreateNode("Walker");
    node.transform().SetPosition(at);
    auto& agent = node.AddComponent<NavMeshAgent>();
    agent.SetSpeed(speed);
    agent.SetAcceleration(acceleration);
    agent.SetStoppingDistance(stop);
    agent.SetAngularSpeed(360);
    return agent;
  }
  // Frames until the agent has finished its path, at most `seconds` of game time; the time taken.
  float WalkUntilArrived(NavMeshAgent& agent, float seconds) {
    const int frames = static_cast<int>(seconds * 60) + 1;
    for (int i = 0; i < frames; ++i) {
      if (!agent.hasPath()) return static_cast<float>(i) / 60.0f;
      Frames(1);
    }
    return agent.hasPath() ? 1e9f : seconds;
  }
};

}  // namespace burrow::testing
