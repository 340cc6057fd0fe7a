/*
 * Blocks its caller until the last frame, then returns the status.
 */
#include "app/main_loop.h"

namespace burrow::app {

int RunMainLoop(std::function<bool()> frame, std::function<int()> finish) {
  while (frame()) {
  }
  return finish();
}

}  // namespace burrow::app
