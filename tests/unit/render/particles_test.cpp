/*
 * Checks how a particle system emits, caps, moves, places and shelters its particles, and how its
 * content fields load. Most tests take a system with round numbers from the fixture, change the
 * fields under test, then step it by hand with a time and a spawn centre, so that counts and
 * positions can be worked out on paper. The last test loads its systems from JSON and lets an
 * engine frame drive the valid one.
 */
#include "render_fixture.h"

#include "platform/render/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace burrow::testing {
namespace {

class ParticleTest : public RenderTest {
 protected:
  // Each call makes a new node, so a test can call it twice for two independent systems.
  ParticleSystem& System() {
    Node& node = world().CreateNode("Rain");
    auto& system = node.AddComponent<ParticleSystem>();
    system.rate = 100;
    system.lifetime = 1;
    system.maxParticles = 1000;
    system.spread = 0;
    return system;
  }
};

TEST_F(ParticleTest, EmitsAtItsRateAndDropsParticlesAtTheEndOfTheirLife) {
  auto& system = System();
  // A step owes 100 / 60 = 1.67 particles, so reaching exactly 50 needs the fraction carried from
  // step to step; rounding each step down would give 30.
  for (int i = 0; i < 30; ++i) system.Simulate(1.0f / 60, {0, 0, 0});  // half a second
  EXPECT_EQ(system.particles().size(), 50u);
  for (int i = 0; i < 90; ++i) system.Simulate(1.0f / 60, {0, 0, 0});
  // Steady state: a lifetime's worth, give or take the frame whose particles are just due.
  EXPECT_NEAR(static_cast<double>(system.particles().size()), 100.0, 100.0 / 60 + 1);
  system.emitting = false;
  system.Simulate(1.01f, {0, 0, 0});
  EXPECT_TRUE(system.particles().empty());
}

TEST_F(ParticleTest, TheCapHoldsAndExcessIsNotSavedForLater) {
  auto& system = System();
  system.maxParticles = 20;
  // Longer than the test runs, so no particle dies and only the cap limits the count.
  system.lifetime = 100;
  for (int i = 0; i < 60; ++i) system.Simulate(1.0f / 60, {0, 0, 0});
  EXPECT_EQ(system.particles().size(), 20u);
  system.maxParticles = 1000;
  system.Simulate(1.0f / 60, {0, 0, 0});
  // The 20 alive plus at most two from this step's 1.67; the 80 or so refused during the capped
  // second must not burst out now.
  EXPECT_LE(system.particles().size(), 22u);
}

TEST_F(ParticleTest, VelocitySpreadAndGravityShapeTheMotion) {
  auto& system = System();
  system.velocity = {0, 0, 4};
  system.spread = 10;
  system.gravity = 10;
  system.Simulate(0.1f, {0, 0, 0});
  ASSERT_FALSE(system.particles().empty());
  // With emission off, the next step moves only living particles, which all get the same half
  // second of gravity.
  system.emitting = false;
  system.Simulate(0.5f, {0, 0, 0});
  for (const Particle& p : system.particles()) {
    // Taking off gravity's 10 × 0.5 = 5 downward recovers the launch velocity, which should have
    // speed 4 and lie within 10 degrees of +z.
    const Vec3 start = glm::normalize(p.velocity - Vec3(0, -10 * 0.5f, 0));
    // Rounding can push the dot product just above 1, where acos gives NaN.
    EXPECT_LE(glm::degrees(std::acos(std::min(1.0f, glm::dot(start, Vec3(0, 0, 1))))), 10.01f);
    EXPECT_NEAR(glm::length(p.velocity - Vec3(0, -5, 0)), 4.0f, 1e-3f);
    EXPECT_LT(p.position.y, 0);  // fell
  }
}

TEST_F(ParticleTest, FollowingTheCameraSpawnsInTheBoxAroundIt) {
  Node& eye = world().CreateNode("Eye");
  eye.SetTag("MainCamera");
  eye.AddComponent<Camera>();
  eye.transform().SetPosition({100, 5, -40});
  auto& system = System();
  system.followCamera = true;
  system.cameraOffset = {0, 3, 0};
  system.box = {10, 1, 10};
  system.Simulate(0.5f, system.SpawnCentre());
  ASSERT_EQ(system.particles().size(), 50u);
  for (const Particle& p : system.particles()) {
    // The camera's (100, 5, -40) plus the offset puts the centre at (100, 8, -40); half the box is
    // 5, 0.5 and 5.
    EXPECT_NEAR(p.position.x, 100, 5.01f);
    EXPECT_NEAR(p.position.y, 8, 0.51f);
    EXPECT_NEAR(p.position.z, -40, 5.01f);
  }
}

TEST_F(ParticleTest, OutdoorWeatherStopsAtAShelterTurnedWithItsNode) {
  // A house 4 wide, 2 high and 2 deep, turned a quarter round: 2 wide along x, 4 along z.
  WriteContent("Fx/House.json", R"({"name": "House", "position": [0, 1, 0], "rotation": [0, 90, 0],
      "components": [{"type": "ParticleShelter", "size": [4, 2, 2]}]})");
  ASSERT_TRUE(engine_.resources().Instantiate("Fx/House"));
  auto& rain = System();
  rain.outdoors = true;
  auto& indoorDust = System();
  for (ParticleSystem* system : {&rain, &indoorDust}) {
    // Spans -3 to 3 in x and z, so it holds the whole house and open ground around it.
    system->box = {6, 2, 6};
    system->velocity = {0, 0, 0};
    system->Simulate(1.0f, {0, 1, 0});
  }
  const auto inside = [](const Particle& p) { return std::abs(p.position.x) < 1 && std::abs(p.position.z) < 2; };
  EXPECT_TRUE(std::none_of(rain.particles().begin(), rain.particles().end(), inside));
  EXPECT_TRUE(std::any_of(rain.particles().begin(), rain.particles().end(),
                          [](const Particle& p) { return std::abs(p.position.x) > 1 && std::abs(p.position.z) < 2; }));
  // Without the outdoors flag the shelter is ignored; this also proves that the box reaches
  // inside, so the none_of check above means something.
  EXPECT_TRUE(std::any_of(indoorDust.particles().begin(), indoorDust.particles().end(), inside));
}

TEST_F(ParticleTest, ContentFieldsAreChecked) {
  WriteContent("Fx/Snow.json", R"({"name": "Snow", "components": [{"type": "ParticleSystem", "rate": 30,
      "lifetime": 4, "velocity": [0, -1, 0], "size": 0.05, "color": "#FFFFFF", "box": [20, 1, 20],
      "followCamera": true, "prewarm": true}]})");
  const auto snow = engine_.resources().Instantiate("Fx/Snow");
  ASSERT_TRUE(snow);
  const auto system = snow->GetComponent<ParticleSystem>();
  // The JSON gives no end values: the size then stays constant and the colour fades to zero alpha.
  EXPECT_FLOAT_EQ(system->endSize, 0.05f);
  EXPECT_EQ(system->endColor, Vec4(1, 1, 1, 0));
  ASSERT_EQ(scene_.particleSystems().size(), 1u);
  Frames(1);
  // Prewarmed: a lifetime's worth is in the air from the first frame.
  EXPECT_GT(system->particles().size(), 100u);

  WriteContent("Fx/Bad.json", R"({"name": "Bad", "components": [{"type": "ParticleSystem", "lifetime": 0}]})");
  EXPECT_FALSE(engine_.resources().Instantiate("Fx/Bad"));
  EXPECT_TRUE(log_.Contains("Fx/Bad.json#/components/0/lifetime"));
}

}  // namespace
}  // namespace burrow::testing
