// CPU cost of the UI per frame on a 40-widget screen (20 buttons with Chinese labels):
// the draw list when nothing changed (the last one is kept) and when one label's text changes
// (a countdown: the list is built again), a frame of layout plus pointer routing with a
// finger dragging, and an idle frame. Counters: batches (draw calls the renderer will make)
// and quads.
#include "platform/engine/module_context.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/engine/world.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace burrow;

class UiScreen {
 public:
  UiScreen() : root_(MakeRoot()), engine_(EngineConfig{root_, 1.0 / 60.0, 1}) {
    log::SetConsoleEnabled(false);
    options_.headless = true;
    ModuleContext context{engine_, options_, nullptr};
    InstallInput(context);
    InstallUi(context);
    engine_.world().SetActiveScene(engine_.world().CreateScene("Bench"));
    std::string children;
    for (int i = 0; i < 20; ++i) {
      const int x = 20 + (i % 5) * 250, y = 20 + (i / 5) * 170;
      children += std::string(i ? "," : "") + R"({"name": "Btn)" + std::to_string(i) +
                  R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                  "anchoredPosition": [)" + std::to_string(x) + "," + std::to_string(y) +
                  R"(], "sizeDelta": [200, 60]}, {"type": "Image"}, {"type": "Button"}],
                  "children": [{"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                  "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Text", "text": "按钮 <color=#FF0000>)" +
                  std::to_string(i) + R"(</color>", "alignment": "MiddleCenter"}]}]})";
    }
    std::ofstream(root_ / "Screen.json") << R"({"name": "Canvas", "components": [{"type": "RectTransform"},
        {"type": "Canvas"}], "children": [)" << children << "]}";
    engine_.resources().Instantiate("Screen");
  }
  ~UiScreen() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  Engine& engine() { return engine_; }

 private:
  static std::filesystem::path MakeRoot() {
    auto dir = std::filesystem::temp_directory_path() / ("burrow-ui-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
  }
  std::filesystem::path root_;
  Engine engine_;
  ModuleOptions options_;
};

void BM_BuildDrawList40Widgets(benchmark::State& state) {
  UiScreen screen;
  UiSystem& ui = screen.engine().Service<UiSystem>();
  const UiDrawList* list = &ui.BuildDrawList();
  for (auto _ : state) {
    list = &ui.BuildDrawList();
    benchmark::DoNotOptimize(list);
  }
  std::size_t quads = 0;
  for (const auto& batch : list->batches) quads += batch.vertices.size() / 4;
  state.counters["batches"] = static_cast<double>(list->batches.size());
  state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_BuildDrawList40Widgets);

void BM_RebuildDrawListCountdown(benchmark::State& state) {
  UiScreen screen;
  UiSystem& ui = screen.engine().Service<UiSystem>();
  Text& label = *screen.engine().world().Find("Label")->GetComponent<Text>();
  ui.BuildDrawList();
  int second = 0;
  for (auto _ : state) {
    label.SetText(std::to_string(second++ % 60));
    benchmark::DoNotOptimize(&ui.BuildDrawList());
  }
}
BENCHMARK(BM_RebuildDrawListCountdown);

void BM_FrameWithDraggingFinger(benchmark::State& state) {
  UiScreen screen;
  Input& input = screen.engine().Service<Input>();
  input.PointerDown(0, {100, 40});
  screen.engine().Frame();
  float x = 100;
  for (auto _ : state) {
    x = x > 1200 ? 100 : x + 3;
    input.PointerMove(0, {x, 40});
    screen.engine().Frame();
  }
}
BENCHMARK(BM_FrameWithDraggingFinger);

// A frame in which nothing changed: no finger, no widget touched. The UI's step, the buttons'
// updates and the draw list (which a window builds every frame) are all that run.
void BM_IdleFrame(benchmark::State& state) {
  UiScreen screen;
  UiSystem& ui = screen.engine().Service<UiSystem>();
  screen.engine().Frame();
  for (auto _ : state) {
    screen.engine().Frame();
    benchmark::DoNotOptimize(&ui.BuildDrawList());
  }
}
BENCHMARK(BM_IdleFrame);

}  // namespace
