// The cost of the tween phase: many canvas-group fades running at once.
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_module.h"
#include "platform/ui/canvas_group.h"

#include <benchmark/benchmark.h>

namespace {

using namespace burrow;

// `range(0)` fades that never end during the measurement.
void BM_TweenStep(benchmark::State& state) {
  log::SetConsoleEnabled(false);
  Engine engine(EngineConfig{".", 1.0 / 60.0, 1});
  engine.world().CreateScene("Bench");
  tween::TweenSystem& tweens = tween::InstallTween(engine);
  for (int i = 0; i < state.range(0); ++i) {
    auto& group = engine.world().CreateNode("Panel" + std::to_string(i)).AddComponent<CanvasGroup>();
    tween::Fade(group, 1.0f, 1e9f);
  }
  Time& time = engine.time();
  for (auto _ : state) {
    time.BeginFrame(0);
    tweens.Step();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TweenStep)->Arg(16)->Arg(256)->Arg(4096)->Complexity(benchmark::oN);

// Starting a fade on a target that already has one (the replace scan), with `range(0)` running.
void BM_TweenStartReplacing(benchmark::State& state) {
  log::SetConsoleEnabled(false);
  Engine engine(EngineConfig{".", 1.0 / 60.0, 1});
  engine.world().CreateScene("Bench");
  tween::TweenSystem& tweens = tween::InstallTween(engine);
  std::vector<CanvasGroup*> groups;
  for (int i = 0; i < state.range(0); ++i) {
    groups.push_back(&engine.world().CreateNode("Panel" + std::to_string(i)).AddComponent<CanvasGroup>());
    tween::Fade(*groups.back(), 1.0f, 1e9f);
  }
  std::size_t next = 0;
  for (auto _ : state) {
    tween::Fade(*groups[next], 0.0f, 1e9f);
    next = (next + 1) % groups.size();
    if (next == 0) {
      state.PauseTiming();
      engine.time().BeginFrame(0);
      tweens.Step();  // drops the replaced ones
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_TweenStartReplacing)->Arg(16)->Arg(256);

}  // namespace
