#include "app/autoplay.h"

#include "app/autoplay_players.h"
#include "app/frame_stats.h"
#include "app/modules.h"
#include "battle/battle_facade.h"
#include "battle/char_system.h"
#include "frontend/select_panels.h"
#include "match/match_state.h"
#include "opponent/i_enemy.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs_store.h"
#include "player/i_main_char.h"
#include "progress/difficulty.h"
#include "shell/flow/game_main.h"
#include "shell/flow/scenes.h"
#include "shell/services/audio_manager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <unistd.h>

namespace burrow::app {

namespace {

// The ten entries match the 0 to 9 draw in PlayMatch, and the "Rabbit_Ab" prefix decides which of
// the two selection fields gets the name. Change the list and the draw together.
constexpr std::string_view kRabbits[] = {"Rabbit1",    "Rabbit2",    "Rabbit3",    "Rabbit4",    "Rabbit5",
                                         "Rabbit_Ab1", "Rabbit_Ab2", "Rabbit_Ab3", "Rabbit_Ab4", "Rabbit_Ab5"};
// A match that has not ended by then (the countdown is 45 s) is given up.
constexpr float kGiveUpSeconds = 90;
// A limit in frames, not seconds, so waiting for a scene ends even when game time stands still. At
// the default step of 1/60 s it comes to one minute of game time.
constexpr long kSceneFrames = 60 * 60;

// This thread's CPU seconds: a frame's own work, whatever else the machine runs meanwhile.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct MatchRecord {
  std::string player;  // the scripted player's kind
  std::string rabbit;
  std::uint64_t seed = 0;
  std::string outcome = "undecided";  // won, lost, undecided
  float time = 0;                     // game seconds from the battle's start to the outcome
  bool reached = false;               // the seeker touched the player
  float chase = 0;                    // seconds the seeker chased the player in sight
  float hidden = 0;                   // seconds the player spent in a prop's shape
  float hint = -1;                    // when the hint marker first showed (Catch)
  float longestStill = 0;             // the seeker's longest stand
  float longestStillInView = 0;       // ... while the player was in own shape
  int errors = 0;
};

class Autoplay {
 public:
  Autoplay(Engine& engine, const Options& options) : engine_(engine), options_(options) {
    engine_.AddFrameStep(FramePhase::Input, "autoplay", [this] { BeforeUpdate(); });
  }

  bool Boot() {
    // As the mode stage keeps the player's choice.
    progress::ChooseDifficulty(engine_.Service<PrefsStore>(), options_.difficulty.value_or(progress::Difficulty::Normal));
    if (!engine_.scenes().LoadScene("StartScene")) return false;
    return Until([&] { return Controller() != nullptr; });
  }

  MatchRecord PlayMatch(long index) {
    const bool hide = *options_.autoplay == "hide";
    record_ = MatchRecord{};
    record_.seed = options_.seed.value_or(1) + static_cast<std::uint64_t>(index);
    // The kind follows the seed, not the match's place in the run: --seed S+k --matches 1 is
    // match k again. Seed 1 (the default) starts the turn at the first kind.
    const std::string_view inTurn = kHiderKinds[(record_.seed - 1) % std::size(kHiderKinds)];
    record_.player = hide ? std::string(options_.hider ? *options_.hider : inTurn) : "catcher";
    std::mt19937_64 rng(record_.seed);
    record_.rabbit = kRabbits[std::uniform_int_distribution<int>(0, 9)(rng)];
    bot_ = hide ? MakeHider(record_.player, rng()) : MakeCatcher();

    // The road a player takes: the select scene (which resets the choices), then the battle.
    Go(std::make_shared<shell::FacadeScene>("SelectScene", *Controller()), "SelectScene");
    frontend::GameModePanel::GameModeType(engine_) = hide ? frontend::GameModeType::Hide : frontend::GameModeType::Catch;
    frontend::GameModePanel::WeatherType(engine_) = frontend::WeatherType::Sunny;
    const bool normal = !record_.rabbit.starts_with("Rabbit_Ab");
    frontend::SelectPanel::NorMC(engine_) = normal ? record_.rabbit : "null";
    frontend::SelectPanel::AbNorMC(engine_) = normal ? "null" : record_.rabbit;
    seeded_ = false;
    inBattle_ = true;
    Go(std::make_shared<shell::FacadeScene>("BattleScene", *Controller()), "BattleScene");

    lines_.Clear();
    const float start = engine_.time().time();
    float still = 0;
    Vec3 last(1e9f);
    while (!engine_.quitRequested()) {
      // A frame of the match proper: both characters in (the seeker enters a Hide match late)
      // and nothing decided yet.
      battle::CharSystem* before = Chars();
      const bool playing =
          record_.outcome == "undecided" && before && before->MainChar && (!hide || before->Enemy);
      const double begin = playing ? ThreadCpuSeconds() : 0;
      engine_.Frame();
      if (playing) matchFrames_.Record(ThreadCpuSeconds() - begin);
      const float now = engine_.time().time() - start;
      Tally(now);
      battle::CharSystem* chars = Chars();
      if (record_.outcome == "undecided" && chars && chars->Enemy && chars->MainChar && hide) {
        const Vec3 at = chars->Enemy->CalPos->transform().position();
        still = ApproxEqual(at, last) ? still + engine_.time().deltaTime() : 0;
        last = at;
        record_.longestStill = std::max(record_.longestStill, still);
        const Handle<Node>& body = chars->MainChar->MainCharEntity;
        if (body && body->activeSelf())
          record_.longestStillInView = std::max(record_.longestStillInView, still);
        else if (body)
          record_.hidden += engine_.time().deltaTime();
        record_.reached |= chars->Enemy->IsCatch;
      }
      if (record_.hint < 0 && chars && chars->Enemy && chars->Enemy->ArrowHead) record_.hint = now;
      // The result panel stops the clock once it has faded in.
      if (record_.outcome != "undecided" && engine_.time().timeScale() == 0) break;
      if (now >= kGiveUpSeconds) break;
    }
    inBattle_ = false;
    bot_.reset();
    // As the result panels' close button does before leaving.
    engine_.time().SetTimeScale(1);
    if (auto audio = shell::AudioManager::GetInstance(engine_)) audio->StopMusic();
    return record_;
  }

  const FrameStats& matchFrames() const { return matchFrames_; }

 private:
  shell::SceneController* Controller() const {
    const Handle<Node> entry = engine_.world().Find("GameMain");
    const Handle<shell::GameMain> main = entry ? entry->GetComponent<shell::GameMain>() : Handle<shell::GameMain>();
    return main ? main->SceneController.get() : nullptr;
  }
  battle::CharSystem* Chars() const { return battle::BattleFacade::GetInstance(engine_).CharSystem.get(); }

  // Runs a frame before the first test, so even a condition that already holds costs one frame.
  // False means the frame limit or a quit request came first.
  template <class Done>
  bool Until(Done done) {
    for (long i = 0; i < kSceneFrames && !engine_.quitRequested(); ++i) {
      engine_.Frame();
      if (done()) return true;
    }
    return false;
  }

  void Go(std::shared_ptr<shell::IScene> scene, const std::string& name) {
    Controller()->SetScene(std::move(scene), true);
    Until([&] { return engine_.scenes().activeSceneName() == name; });
    engine_.Frame();  // the scene's Start has run
  }

  // The first step of every frame: the battle's draws start from the match's seed in the
  // frame the battle scene comes in, then the scripted player steers before the update.
  void BeforeUpdate() {
    if (!inBattle_ || engine_.scenes().activeSceneName() != "BattleScene") return;
    if (!seeded_) {
      engine_.random().Seed(record_.seed);
      seeded_ = true;
      matchStart_ = engine_.time().time();
      return;
    }
    battle::CharSystem* chars = Chars();
    if (!bot_ || !chars || !chars->MainChar || record_.outcome != "undecided") return StandStill(battle::BattleFacade::GetInstance(engine_).Match.get());
    World::Guard("autoplay player", nullptr, [&] {
      bot_->Step(MatchView{engine_, *chars->MainChar, chars->Enemy.get(), chars->ShiftingObjs,
                           engine_.time().time() - matchStart_});
    });
  }

  // What the match wrote since the last frame.
  void Tally(float now) {
    // Takes the lines and empties the capture, so each line is counted once. Errors count even
    // after the outcome, but the first outcome found stays.
    const std::vector<std::string> lines = lines_.Lines();
    lines_.Clear();
    for (const std::string& line : lines) {
      if (line.starts_with("[error]")) ++record_.errors;
      if (record_.outcome != "undecided") continue;
      // Each such line adds one frame's time: 90 lines at 1/60 s give 1.5 s of chase. These
      // comparisons need the exact log text, so rewording a message in the game silently stops its
      // count.
      if (line == "[info] 发现主角") record_.chase += engine_.time().deltaTime();
      if (line == "[info] 游戏胜利") record_.outcome = "won";
      if (line == "[info] 游戏失败") record_.outcome = "lost";
      if (record_.outcome != "undecided") record_.time = now;
    }
  }

  Engine& engine_;
  const Options& options_;
  log::LogCapture lines_;
  std::unique_ptr<BotPlayer> bot_;
  MatchRecord record_;
  FrameStats matchFrames_;
  bool inBattle_ = false;
  bool seeded_ = false;
  float matchStart_ = 0;
};

// With --stats every line names the level it was played at.
std::string LevelNote(const Options& options, std::string_view separator) {
  if (!options.stats) return {};
  return std::string(separator) + "difficulty " +
         std::string(progress::DifficultyName(options.difficulty.value_or(progress::Difficulty::Normal)));
}

void PrintMatch(long index, const std::string& mode, const MatchRecord& r, const std::string& level) {
  std::printf("%s #%ld seed %llu %-7s %-10s %-9s %6.2f s", mode.c_str(), index + 1,
              static_cast<unsigned long long>(r.seed), r.player.c_str(), r.rabbit.c_str(), r.outcome.c_str(), r.time);
  if (mode == "hide")
    std::printf("  reached %-3s chase %5.2f s  hidden %5.2f s  longest still %4.2f s (player in view %4.2f s)",
                r.reached ? "yes" : "no", r.chase, r.hidden, r.longestStill, r.longestStillInView);
  if (mode == "catch") std::printf("  hint %5.2f s", r.hint);
  std::printf("  errors %d%s\n", r.errors, level.c_str());
  std::fflush(stdout);
}

void PrintSummary(const std::string& mode, const std::string& player, const std::vector<MatchRecord>& records,
                  const std::string& level) {
  int won = 0, lost = 0, undecided = 0, reached = 0, hid = 0, errors = 0;
  float total = 0, shortest = 1e9f, longest = 0, still = 0, stillInView = 0;
  for (const MatchRecord& r : records) {
    won += r.outcome == "won";
    lost += r.outcome == "lost";
    undecided += r.outcome == "undecided";
    reached += r.reached;
    hid += r.hidden > 0;
    errors += r.errors;
    if (r.outcome != "undecided") {
      total += r.time;
      shortest = std::min(shortest, r.time);
      longest = std::max(longest, r.time);
    }
    still = std::max(still, r.longestStill);
    stillInView = std::max(stillInView, r.longestStillInView);
  }
  const int decided = won + lost;
  std::printf("summary %s %s: %zu matches, won %d, lost %d, undecided %d", mode.c_str(), player.c_str(), records.size(),
              won, lost, undecided);
  if (decided > 0) std::printf("; match time mean %.2f s, %.2f to %.2f s", total / decided, shortest, longest);
  if (mode == "hide")
    std::printf("; the player hid as a prop in %d; the seeker reached the player in %d; longest still %.2f s, "
                "with the player in view %.2f s",
                hid, reached, still, stillInView);
  std::printf("; errors %d%s\n", errors, level.c_str());
}

}  // namespace

int RunAutoplay(const Options& given, const std::filesystem::path& contentRoot) {
  Options options = given;
  options.headless = true;
  // Bot play never writes into the player's own preferences.
  const std::filesystem::path ownPrefs =
      std::filesystem::temp_directory_path() / ("burrow-autoplay-" + std::to_string(::getpid()) + ".db");
  if (!options.prefs) options.prefs = ownPrefs;

  EngineConfig config;
  config.contentRoot = contentRoot;
  config.fixedStep = options.dt.value_or(1.0 / 60.0);
  config.seed = options.seed.value_or(1);
  log::SetConsoleEnabled(false);
  int status = 0;
  {
    Engine engine(config);
    ModuleContext modules{engine, options, nullptr};
    InstallModules(modules);
    Autoplay autoplay(engine, options);
    const auto begin = std::chrono::steady_clock::now();
    if (!autoplay.Boot()) {
      status = 1;
    } else {
      std::map<std::string, std::vector<MatchRecord>> byPlayer;
      for (long i = 0; i < options.matches && !engine.quitRequested(); ++i) {
        const MatchRecord record = autoplay.PlayMatch(i);
        PrintMatch(i, *options.autoplay, record, LevelNote(options, "  "));
        byPlayer[record.player].push_back(record);
      }
      for (const auto& [player, records] : byPlayer)
        PrintSummary(*options.autoplay, player, records, LevelNote(options, "; "));
      if (options.stats)
        std::printf("%s%s\n", autoplay.matchFrames().Summary("match frames").c_str(), LevelNote(options, "; ").c_str());
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      std::printf("wall time %.1f s for %ld matches (%.2f s a match)\n", wall, options.matches,
                  wall / static_cast<double>(options.matches));
    }
  }
  log::SetConsoleEnabled(true);
  if (status != 0) std::fprintf(stderr, "burrow: bot play could not start the game\n");
  std::error_code ignored;
  std::filesystem::remove(ownPrefs, ignored);
  return status;
}

}  // namespace burrow::app
