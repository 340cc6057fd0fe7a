// The cost of playing timelines: sampling a transform track and advancing directors.
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/timeline/director_system.h"
#include "platform/timeline/playable_director.h"
#include "platform/timeline/timeline_asset.h"
#include "platform/timeline/timeline_module.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace burrow;

// A camera fly-by of `keys` keys, a timer shown for half of it and a marker near the end.
std::string FlyBy(int keys, const std::string& suffix = "") {
  // The suffix ends up in the bindings, so suffix "3" targets Camera3 and Timer3 and each director
  // drives its own nodes.
  std::string json = R"({"duration": 1000, "tracks": [{"type": "transform", "binding": "Camera)" + suffix + R"(", "keys": [)";
  // Keys sit one time unit apart: key 8 is at time 8, position [1, 2, 3], rotation [10, 80, 0].
  for (int i = 0; i < keys; ++i)
    json += fmt::format(R"({}{{"time": {}, "position": [{}, 2, {}], "rotation": [10, {}, 0]}})", i ? "," : "", i,
                        i % 7, i % 5, i * 10);
  // Doubled braces are fmt's escape for literal ones; {0} lets both bindings reuse the one
  // argument.
  json += fmt::format(R"(]}}, {{"type": "activation", "binding": "Timer{0}", "clips": [{{"start": 0, "end": 500}}]}},
              {{"type": "signal", "binding": "Camera{0}", "markers": [{{"time": 999, "method": "Done"}}]}}]}})",
                      suffix);
  return json;
}

// One sample of a smooth track of `range(0)` keys.
void BM_TransformSample(benchmark::State& state) {
  const timeline::TimelineAsset asset = timeline::ParseTimeline("Bench", FlyBy(static_cast<int>(state.range(0))));
  // Refers into `asset`, which must outlive the loop.
  const timeline::TransformTrack& track = asset.transforms[0];
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(track.PositionAt(t));
    benchmark::DoNotOptimize(track.RotationAt(t));
    t += 0.37f;
    // The last key is at range - 1, so the end of each pass samples beyond it: with 4 keys, t
    // reaches about 3.7, then 4.07 wraps to 0.
    if (t > static_cast<float>(state.range(0))) t = 0;
  }
}
BENCHMARK(BM_TransformSample)->Arg(4)->Arg(64)->Arg(1024);

// One animation-phase step of `range(0)` directors, each flying its own camera.
void BM_DirectorStep(benchmark::State& state) {
  log::SetConsoleEnabled(false);
  const auto root = std::filesystem::temp_directory_path() / ("burrow-timeline-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Timelines");
  // Each temporary stream closes at the end of its statement, so the files are complete before the
  // engine starts.
  for (int i = 0; i < state.range(0); ++i)
    std::ofstream(root / fmt::format("Timelines/FlyBy{}.json", i)) << FlyBy(16, std::to_string(i));
  {
    // Scoped so that the engine is destroyed before its content folder is removed.
    Engine engine(EngineConfig{root, 1.0 / 60.0, 1});
    engine.world().CreateScene("Bench");
    timeline::InstallTimeline(engine);
    for (int i = 0; i < state.range(0); ++i) {
      Node& rig = engine.world().CreateNode("Rig");
      engine.world().CreateNode(fmt::format("Camera{}", i), &rig);
      engine.world().CreateNode(fmt::format("Timer{}", i), &rig);
      auto& director = rig.AddComponent<timeline::PlayableDirector>();
      director.SetAsset(fmt::format("Timelines/FlyBy{}", i));
      director.SetWrapMode(timeline::WrapMode::Loop);
      director.Play();
    }
    auto& directors = timeline::DirectorSystem::Of(engine);
    // One whole frame runs untimed, keeping first-frame work out of the measurement.
    engine.Frame();
    Time& time = engine.time();
    for (auto _ : state) {
      // The loop steps the director system directly, not through Frame(), so the other phases
      // aren't timed.
      time.BeginFrame(0);
      directors.Step();
    }
    // Gives the oN fit its N, the number of directors.
    state.SetComplexityN(state.range(0));
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_DirectorStep)->Arg(1)->Arg(16)->Arg(128)->Complexity(benchmark::oN);

}  // namespace
