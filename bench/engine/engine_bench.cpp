// The cost of the engine's own frame: many nodes, behaviours with empty updates, tag look-ups.
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

#include <benchmark/benchmark.h>

namespace {

using namespace burrow;

// The least an update can do that the compiler must keep: count its own frames.
template <int Kind>
class TickingBehaviour : public Behaviour {
  BURROW_COMPONENT(TickingBehaviour)
 protected:
  void Update() override { benchmark::DoNotOptimize(++ticks_); }

 private:
  long ticks_ = 0;
};

struct BenchWorld {
  // `kinds` behaviour types take turns, so consecutive behaviours are of different types.
  explicit BenchWorld(int nodes, int behaviours, int kinds = 1) : engine(EngineConfig{".", 1.0 / 60.0, 1}) {
    log::SetConsoleEnabled(false);
    engine.world().CreateScene("Bench");
    Node* parent = nullptr;
    for (int i = 0; i < nodes; ++i) {
      // Shallow trees of ten, as a level's props and panels are.
      Node& node = engine.world().CreateNode("Node" + std::to_string(i), i % 10 == 0 ? nullptr : parent);
      if (i % 10 == 0) parent = &node;
      node.SetTag(i % 50 == 0 ? "Door" : "Untagged");
      if (i < behaviours) AddTicking(node, i % kinds);
    }
    engine.Frame();  // wake and start everything before measuring
  }
  static void AddTicking(Node& node, int kind) {
    switch (kind) {
      case 0: node.AddComponent<TickingBehaviour<0>>(); break;
      case 1: node.AddComponent<TickingBehaviour<1>>(); break;
      case 2: node.AddComponent<TickingBehaviour<2>>(); break;
      default: node.AddComponent<TickingBehaviour<3>>(); break;
    }
  }
  Engine engine;
};

// One frame of 5,000 nodes with `range(0)` behaviours that update.
void BM_Frame(benchmark::State& state) {
  BenchWorld world(5000, static_cast<int>(state.range(0)));
  for (auto _ : state) world.engine.Frame();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Frame)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// 1,000 behaviours of four types in turn: no two neighbours share a type, the worst order for
// the per-type runs.
void BM_FrameMixedTypes(benchmark::State& state) {
  BenchWorld world(5000, 1000, 4);
  for (auto _ : state) world.engine.Frame();
}
BENCHMARK(BM_FrameMixedTypes)->Unit(benchmark::kMicrosecond);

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
