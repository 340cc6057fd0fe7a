// burrow: the game's command line, the frame loop and the automation script.
#include "app/autoplay.h"
#include "app/frame_stats.h"
#include "app/main_loop.h"
#include "app/modules.h"
#include "app/monkey.h"
#include "app/options.h"
#include "app/project.h"
#include "app/script.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/render/render_module.h"

#include <csignal>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

using namespace burrow;
using namespace burrow::app;

volatile std::sig_atomic_t g_stop = 0;
// A frame of the game takes well under a second even under the sanitizers.
constexpr double kMonkeyWatchdogSeconds = 20;
void OnSignal(int) { g_stop = 1; }

std::filesystem::path DefaultContentRoot(const char* argv0) {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto dir = error ? std::filesystem::path(argv0).parent_path() : exe.parent_path();
  return dir / "content";
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string& reason) {
  std::error_code error;
  // A folder opens as a stream and reads as empty: it would pass for an empty script.
  if (std::filesystem::is_directory(path, error)) {
    reason = "it is a folder";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    reason = "read error";
    return std::nullopt;
  }
  return text.str();
}

int Fail(const std::string& message, int code) {
  std::cerr << "burrow: " << message << "\n";
  if (code == 2) std::cerr << "Try 'burrow --help'.\n";
  return code;
}

// One launch of the game: the engine and what the frame loop keeps between frames. It lives
// on the heap: in the browser the loop outlives the call that started it.
class Launch {
 public:
  Launch(const Options& options, EngineConfig config, MonkeyRun* monkeyRun, std::vector<ScriptCommand> commands)
      : options_(options), engine_(std::move(config)), monkeyRun_(monkeyRun) {
    if (options_.script) {
      script_ = std::make_unique<ScriptRunner>(engine_, std::move(commands));
      // First input step of every frame.
      engine_.AddFrameStep(FramePhase::Input, "script", [this] { script_->Step(); });
    }
    // The monkey plays where a person's input would arrive: before input and the UI.
    if (monkeyRun_) engine_.AddFrameStep(FramePhase::Input, "monkey", [this] { monkey_->Step(); });
    ModuleContext modules{engine_, options_, script_.get()};
    InstallModules(modules);
    if (monkeyRun_) {
      monkey_ = std::make_unique<Monkey>(engine_, engine_.Service<Input>(), monkeyRun_->LaunchSeed());
      watchdog_ = std::make_unique<MonkeyWatchdog>(monkeyRun_->seed(), kMonkeyWatchdogSeconds);
    }
  }

  // Nothing, or why the script cannot run (after the modules added their commands).
  std::optional<std::string> CheckScript() const { return script_ ? script_->CheckCommands() : std::nullopt; }
  bool LoadFirstScene() { return engine_.scenes().LoadScene(FirstScene(engine_.resources())); }

  // One frame; false once the launch is over.
  bool Frame() {
    if (g_stop || engine_.quitRequested()) return false;
    if (options_.frames && engine_.time().frameCount() >= *options_.frames) return false;
    if (options_.seconds && engine_.time().unscaledTime() + 1e-9 >= *options_.seconds) return false;
    if (!options_.headless) PumpWindowEvents(engine_);
    const auto begin = std::chrono::steady_clock::now();
    engine_.Frame(std::chrono::duration<double>(begin - last_).count());
    last_ = begin;
    const double frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    stats_.Record(frameSeconds);
    if (options_.stats)
      if (auto ended = sceneStats_.Record(engine_.scenes().activeSceneName(), stats_.frames(), frameSeconds))
        log::Info(*ended);
    if (script_ && script_->status() == ScriptRunner::Status::Failed) {
      std::cerr << "burrow: " << script_->failure() << "\n";
      exitCode_ = 3;
      return false;
    }
    if (script_ && script_->status() == ScriptRunner::Status::Quit) return false;
    if (monkey_) {
      watchdog_->Beat(engine_.time().frameCount());
      monkey_->Inspect();
      if (const auto& finding = monkey_->Finding()) {
        std::cerr << "monkey: " << *finding << "\nmonkey: an error line in launch " << monkeyRun_->launch() + 1
                  << " at frame " << engine_.time().frameCount() << "; reproduce with --monkey " << *options_.monkey
                  << " --seed " << monkeyRun_->seed() << "\n";
        exitCode_ = 5;
        return false;
      }
      if (engine_.time().unscaledTime() + 1e-9 >= monkeyRun_->SecondsLeft()) return false;
    }
    return true;
  }

  // The exit status, once Frame said the launch is over.
  int Finish() {
    if (exitCode_) return *exitCode_;
    if (monkey_)
      monkeyRun_->Report(
          {engine_.time().unscaledTime(), engine_.time().frameCount(), monkey_->actions(), engine_.quitRequested()});
    if (options_.stats) {
      if (auto open = sceneStats_.Finish()) log::Info(*open);
      log::Info(stats_.Summary());
    }
    return engine_.exitCode();
  }

 private:
  const Options options_;
  Engine engine_;
  MonkeyRun* monkeyRun_;
  std::unique_ptr<ScriptRunner> script_;
  std::unique_ptr<Monkey> monkey_;
  std::unique_ptr<MonkeyWatchdog> watchdog_;
  FrameStats stats_;
  SceneFrameStats sceneStats_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
  std::optional<int> exitCode_;
};

// `monkeyRun` when the monkey plays this launch.
int Run(const Options& options, const char* argv0, MonkeyRun* monkeyRun) {
  std::vector<ScriptCommand> commands;
  if (options.script) {
    std::string reason;
    const auto text = ReadFile(*options.script, reason);
    if (!text) return Fail("cannot read script " + options.script->string() + " (" + reason + ")", 2);
    auto parse = ParseScript(*text);
    if (parse.error) return Fail(options.script->string() + ": " + *parse.error, 2);
    commands = std::move(parse.commands);
  }
  EngineConfig config;
  config.contentRoot = options.content.value_or(DefaultContentRoot(argv0));
  // Headless and offscreen runs step a fixed time so they are reproducible; a window
  // follows the clock on the wall.
  const bool fixed = options.headless || options.offscreen;
  config.fixedStep = options.dt ? options.dt : fixed ? std::optional<double>(1.0 / 60.0) : std::nullopt;
  config.seed = options.seed;
  auto launch = std::make_unique<Launch>(options, std::move(config), monkeyRun, std::move(commands));
  if (const auto unknown = launch->CheckScript()) return Fail(options.script->string() + ": " + *unknown, 2);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  if (!launch->LoadFirstScene()) return Fail("cannot load the first scene", 1);
  // The monkey starts launch after launch within one call: it keeps the loop to itself.
  if (monkeyRun) {
    while (launch->Frame()) {
    }
    return launch->Finish();
  }
  std::shared_ptr<Launch> running(std::move(launch));
  return RunMainLoop([running] { return running->Frame(); }, [running] { return running->Finish(); });
}

// glibc gives each thread that allocates an arena of its own: a scene's meshes, read on the
// loading thread, would stay resident in that thread's arena beside the next scene's. One arena
// keeps them where the renderer's trim at the next scene's first frame hands them back. Blocks
// of 128 KiB or more are mapped apart and go back as they are freed (glibc would raise that
// bound with every large free and keep them); the top of the heap is handed back only past
// 2 MiB, so the GL driver's frees and allocations each frame do not shrink and grow it.
void KeepTheHeapSmall() {
#ifdef __GLIBC__
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  KeepTheHeapSmall();
  const auto parsed = ParseOptions(argc, argv);
  if (const auto* error = std::get_if<OptionsError>(&parsed)) return Fail(error->message, 2);
  const Options& options = std::get<Options>(parsed);
  if (options.help) {
    std::cout << UsageText();
    return 0;
  }
  if (options.content) {
    std::error_code error;
    if (!std::filesystem::is_directory(*options.content, error))
      return Fail("content folder not found: " + options.content->string(), 2);
  }
  try {
    if (options.autoplay) return RunAutoplay(options, options.content.value_or(DefaultContentRoot(argv[0])));
    if (!options.monkey) return Run(options, argv[0], nullptr);
    return MonkeyRun::Play(options.seed.value_or(std::random_device{}()), *options.monkey,
                           [&](MonkeyRun& run) { return Run(options, argv[0], &run); });
  } catch (const std::exception& e) {
    return Fail(std::string("fatal: ") + e.what(), 1);
  }
}
