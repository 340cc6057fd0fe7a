#include "app/main_loop.h"

#include <emscripten.h>

#include <cstdio>

namespace burrow::app {
namespace {

struct BrowserLoop {
  std::function<bool()> frame;
  std::function<int()> finish;
};

void Step(void* data) {
  auto* loop = static_cast<BrowserLoop*>(data);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  const int status = loop->finish();
  delete loop;
  std::fflush(nullptr);
  // The page reads the status (Module.onExit) as a test runner reads a process's.
  emscripten_force_exit(status);
}

}  // namespace

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
  // 0 frames a second: the browser's own pace (requestAnimationFrame). The call unwinds the
  // stack and does not return.
  emscripten_set_main_loop_arg(&Step, new BrowserLoop{std::move(frame), std::move(finish)}, 0, true);
  return 0;
}

}  // namespace burrow::app
