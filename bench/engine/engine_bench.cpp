// The cost of the engine's own frame: many nodes, behaviours with empty updates, tag look-ups.
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

#include <benchmark/benchmark.h>

namespace {

using namespace burrow;

class EmptyBehaviour : public Behaviour {
  BURROW_COMPONENT(EmptyBehaviour)
 protected:
  void Update() override {}
};

struct BenchWorld {
  explicit BenchWorld(int nodes, int behaviours) : engine(EngineConfig{".", 1.0 / 60.0, 1}) {
    log::SetConsoleEnabled(false);
    engine.world().CreateScene("Bench");
    Node* parent = nullptr;
    for (int i = 0; i < nodes; ++i) {
      // Shallow trees of ten, as a level's props and panels are.
      Node& node = engine.world().CreateNode("Node" + std::to_string(i), i % 10 == 0 ? nullptr : parent);
      if (i % 10 == 0) parent = &node;
      node.SetTag(i % 50 == 0 ? "Door" : "Untagged");
      if (i < behaviours) node.AddComponent<EmptyBehaviour>();
    }
    engine.Frame();  // wake and start everything before measuring
  }
  Engine engine;
};

// One frame of 5,000 nodes with `range(0)` empty-update behaviours.
void BM_Frame(benchmark::State& state) {
  BenchWorld world(5000, static_cast<int>(state.range(0)));
  for (auto _ : state) world.engine.Frame();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

void BM_FindWithTag(benchmark::State& state) {
  BenchWorld world(5000, 0);
  for (auto _ : state) benchmark::DoNotOptimize(world.engine.world().FindWithTag("Door"));
}
BENCHMARK(BM_FindWithTag);

void BM_FindAllWithTag(benchmark::State& state) {
  BenchWorld world(5000, 0);
  for (auto _ : state) benchmark::DoNotOptimize(world.engine.world().FindAllWithTag("Door"));
}
BENCHMARK(BM_FindAllWithTag);

void BM_FindByName(benchmark::State& state) {
  BenchWorld world(5000, 0);
  for (auto _ : state) benchmark::DoNotOptimize(world.engine.world().Find("Node4321"));
}
BENCHMARK(BM_FindByName);

}  // namespace
