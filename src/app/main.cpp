// burrow: the game's command line, the frame loop and the automation script.
#include "app/autoplay.h"
#include "app/frame_stats.h"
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
  Engine engine(config);

  std::unique_ptr<ScriptRunner> script;
  if (options.script) {
    script = std::make_unique<ScriptRunner>(engine, std::move(commands));
    // First input step of every frame.
    engine.AddFrameStep(FramePhase::Input, "script", [&] { script->Step(); });
  }
  // The monkey plays where a person's input would arrive: before input and the UI.
  std::unique_ptr<Monkey> monkey;
  if (monkeyRun) engine.AddFrameStep(FramePhase::Input, "monkey", [&] { monkey->Step(); });
  ModuleContext modules{engine, options, script.get()};
  InstallModules(modules);
  std::unique_ptr<MonkeyWatchdog> watchdog;
  if (monkeyRun) {
    monkey = std::make_unique<Monkey>(engine, engine.Service<Input>(), monkeyRun->LaunchSeed());
    watchdog = std::make_unique<MonkeyWatchdog>(monkeyRun->seed(), kMonkeyWatchdogSeconds);
  }
  if (script) {
    if (const auto unknown = script->CheckCommands()) return Fail(options.script->string() + ": " + *unknown, 2);
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  if (!engine.scenes().LoadScene(FirstScene(engine.resources()))) return Fail("cannot load the first scene", 1);

  FrameStats stats;
  SceneFrameStats sceneStats;
  auto last = std::chrono::steady_clock::now();
  while (!g_stop && !engine.quitRequested()) {
    if (options.frames && engine.time().frameCount() >= *options.frames) break;
    if (options.seconds && engine.time().unscaledTime() + 1e-9 >= *options.seconds) break;
    if (!options.headless) PumpWindowEvents(engine);
    const auto begin = std::chrono::steady_clock::now();
    engine.Frame(std::chrono::duration<double>(begin - last).count());
    last = begin;
    const double frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    stats.Record(frameSeconds);
    if (options.stats)
      if (auto ended = sceneStats.Record(engine.scenes().activeSceneName(), stats.frames(), frameSeconds))
        log::Info(*ended);
    if (script && script->status() == ScriptRunner::Status::Failed) {
      std::cerr << "burrow: " << script->failure() << "\n";
      return 3;
    }
    if (script && script->status() == ScriptRunner::Status::Quit) break;
    if (monkey) {
      watchdog->Beat(engine.time().frameCount());
      monkey->Inspect();
      if (const auto& finding = monkey->Finding()) {
        std::cerr << "monkey: " << *finding << "\nmonkey: an error line in launch " << monkeyRun->launch() + 1
                  << " at frame " << engine.time().frameCount() << "; reproduce with --monkey " << *options.monkey
                  << " --seed " << monkeyRun->seed() << "\n";
        return 5;
      }
      if (engine.time().unscaledTime() + 1e-9 >= monkeyRun->SecondsLeft()) break;
    }
  }
  if (monkey)
    monkeyRun->Report({engine.time().unscaledTime(), engine.time().frameCount(), monkey->actions(), engine.quitRequested()});
  if (options.stats) {
    if (auto open = sceneStats.Finish()) log::Info(*open);
    log::Info(stats.Summary());
  }
  return engine.exitCode();
}

// glibc gives each thread that allocates an arena of its own and keeps freed memory below a
// threshold that grows with every large free. A scene switch frees a whole scene's meshes, read
// on the loading thread, and allocates the next one's: one arena and a fixed threshold hand that
// memory back instead of keeping both scenes' worth resident.
void KeepTheHeapSmall() {
#ifdef __GLIBC__
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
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
