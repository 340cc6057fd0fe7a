// An engine on the game's own content with the modules the shell runs on. The engine holds the
// game's process state, so each test starts as a fresh process does.
#pragma once

#include "app/modules.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "shell/loading/async_progress_bar.h"
#include "shell/flow/facades.h"
#include "shell/flow/game_main.h"
#include "shell/panels/scene_panels.h"
#include "shell/shell_module.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

namespace burrow::shell::testing {

class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(std::filesystem::path root = BURROW_CONTENT_DIR)
      : engine_(EngineConfig{std::move(root), 1.0 / 60.0, 7}) {
    log::SetConsoleEnabled(false);
    options_.headless = true;
    // The select scene writes the lock table: never into the player's own store.
    options_.prefs = PrefsDir() / "prefs.db";
    // Every module the game runs with: the scenes' content uses all of their components.
    ModuleContext context{engine_, options_, nullptr};
    app::InstallModules(context);
  }
  ~GameTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(PrefsDir(), ignored);
    log::SetConsoleEnabled(true);
    // The game's own lines explain a failure better than the assertion alone.
    if (HasFailure())
      for (const std::string& line : log_.Lines()) std::cerr << "  log: " << line << "\n";
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame();
  }
  // Runs frames until `done` (checked after each), at most `limit`; returns how many ran.
  // Each frame also lasts a millisecond of wall time, so a background scene read finishes
  // within a few frames, as it would at a real frame rate.
  template <class F>
  int FramesUntil(F&& done, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine_.Frame();
      if (done()) return i;
    }
    ADD_FAILURE() << "condition not met in " << limit << " frames";
    return limit;
  }
  std::string ActiveScene() { return engine_.scenes().activeSceneName(); }
  static std::filesystem::path PrefsDir() {
    return std::filesystem::temp_directory_path() / ("burrow-game-test-" + std::to_string(::getpid()));
  }

  log::LogCapture log_;
  ModuleOptions options_;
  Engine engine_;
};

}  // namespace burrow::shell::testing
