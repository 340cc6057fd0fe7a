// Ray casts and the per-frame physics step against a house-sized field of colliders.
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_module.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

namespace {

using namespace burrow;

// An engine holding `count` boxes of mixed sizes over three floors, 500 of them on 40 × 40:
// the floors grow with the count, so the density (and the boxes a ray meets) stays the same.
float Half(int count) { return 20.0f * std::sqrt(static_cast<float>(count) / 500.0f); }

struct Field {
  explicit Field(int count, bool isStatic = true)
      : engine(EngineConfig{std::filesystem::temp_directory_path(), 1.0 / 60.0, 1}),
        physics(physics::InstallPhysics(engine)) {
    log::SetConsoleEnabled(false);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> across(-Half(count), Half(count)), floor(0, 3), size(0.2f, 2.0f),
        yaw(0, 360);
    for (int i = 0; i < count; ++i) {
      Node& node = engine.world().CreateNode("Box");
      node.transform().SetPosition({across(rng), std::floor(floor(rng)) * 3 + 1, across(rng)});
      node.transform().SetEulerAngles({0, yaw(rng), 0});
      auto& box = node.AddComponent<physics::BoxCollider>();
      box.SetSize({size(rng), size(rng), size(rng)});
      box.SetStatic(isStatic);
      nodes.push_back(&node);
    }
    physics.Step();
  }
  Engine engine;
  physics::PhysicsWorld& physics;
  std::vector<Node*> nodes;
};

struct Ray {
  Vec3 origin, direction;
};

std::vector<Ray> MakeRays(int count, int colliders) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(-Half(colliders), Half(colliders)), height(0, 9), unit(-1, 1);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    Vec3 direction(unit(rng), unit(rng) * 0.2f, unit(rng));
    if (glm::length(direction) < 1e-3f) direction = {0, 0, 1};
    rays.push_back({{across(rng), height(rng), across(rng)}, direction});
  }
  return rays;
}

// 1,000 casts of up to 10 m (the camera ray is a few metres, the door ray 1 m).
void BM_Raycasts(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  const std::vector<Ray> rays = MakeRays(1000, static_cast<int>(state.range(0)));
  int hits = 0;
  for (auto _ : state) {
    for (const Ray& ray : rays) hits += field.physics.Raycast(ray.origin, ray.direction, 10.0f) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
  state.counters["hit_share"] = static_cast<double>(hits) / (static_cast<double>(state.iterations()) * rays.size());
}
BENCHMARK(BM_Raycasts)->Arg(125)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// One frame's physics step when nothing moved: the sync check and an empty trigger pass.
void BM_StepStatic(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)));
  for (auto _ : state) field.physics.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepStatic)->Arg(125)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The step when 20 of the 500 move every frame (characters, swinging doors) and 20
// trigger zones watch them.
void BM_StepMoving20(benchmark::State& state) {
  Field field(500);
  for (int i = 0; i < 20; ++i) {
    auto& zone = field.nodes[i]->GetComponent<physics::BoxCollider>().Get();
    zone.SetTrigger(true);
    zone.SetSize(Vec3(4));
    field.nodes[i]->transform().SetPosition({std::sin(i * 0.31f) * 15, 1, std::cos(i * 0.31f) * 15});
  }
  std::vector<Node*> movers(field.nodes.end() - 20, field.nodes.end());
  for (Node* node : movers) node->GetComponent<physics::BoxCollider>()->SetStatic(false);
  field.physics.Step();
  float t = 0;
  std::size_t pairs = 0;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    for (std::size_t i = 0; i < movers.size(); ++i)
      movers[i]->transform().SetPosition({std::sin(t + i) * 15, 1, std::cos(t * 0.7f + i) * 15});
    field.physics.Step();
    pairs += field.physics.stats().triggerPairs;
  }
  state.counters["pairs_per_frame"] = static_cast<double>(pairs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StepMoving20)->Unit(benchmark::kMicrosecond);

}  // namespace
