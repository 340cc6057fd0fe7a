// The opponent on the real house: an engine with every module, the battle's navmesh and
// doors, the level tables filled, the entry node's audio and timer services, and an opponent
// built from its template at the common spawn point.
#pragma once

#include "app/modules.h"
#include "app/options.h"
#include "match/level_tables.h"
#include "match/match_state.h"
#include "opponent/i_enemy.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/nav/nav.h"
#include "shell/services/audio_manager.h"
#include "shell/services/timer_call_back_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>

namespace burrow::opponent::testing {

inline const Vec3 kSpawn{7, 0, 20};
inline constexpr float kDt = 1.0f / 60.0f;

class EnemyTest : public ::testing::Test {
 protected:
  EnemyTest() : engine_(EngineConfig{BURROW_CONTENT_DIR, kDt, 7}) {
    log::SetConsoleEnabled(false);
    options_.headless = true;
    options_.prefs = prefsFile_;  // never the player's own store
    ModuleContext context{engine_, options_, nullptr};
    app::InstallModules(context);
    engine_.world().CreateScene("House");
    engine_.resources().Instantiate("Level/House", Vec3(0), Quat(1, 0, 0, 0));
    EXPECT_TRUE(nav().Load(std::filesystem::path(BURROW_CONTENT_DIR) / "Scenes/BattleScene.navmesh"));
    Node& entry = engine_.world().CreateNode("Entry");
    auto& audio = entry.AddComponent<shell::AudioManager>();
    audio.MusicAudio = Handle<AudioSource>(&entry.AddComponent<AudioSource>());
    audio.SoundAudio = Handle<AudioSource>(&entry.AddComponent<AudioSource>());
    entry.AddComponent<shell::TimerCallBackSystem>();
    match::AIFindRandomPosMsg::AddRandomPosMsgs();
    match::ShapeShiftObjectsBirthMsg::AddSSOBirthMsgs();
    engine_.Frame();
  }
  ~EnemyTest() override {
    std::error_code ignored;
    std::filesystem::remove(prefsFile_, ignored);
    log::SetConsoleEnabled(true);
    if (HasFailure())
      for (const std::string& line : log_.Lines()) std::cerr << "  log: " << line << "\n";
  }

  NavMesh& nav() { return engine_.Service<NavMesh>(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine_.Frame();
  }
  // An opponent as the builders make one: template at the spawn, the row's steering.
  std::unique_ptr<AI1> MakeEnemy(const Vec3& at = kSpawn, const std::string& path = "Enemys/AI1") {
    const Handle<Node> node = engine_.resources().Instantiate(path, at, Quat(1, 0, 0, 0));
    auto enemy = std::make_unique<AI1>("AI1", node, 4.5f, at);
    enemy->Match = &match_;
    enemy->SetSteering(4.5f, 360, 1, 0.3f);
    return enemy;
  }
  Vec3 PosOf(const IEnemy& enemy) const { return enemy.CalPos->transform().position(); }
  static const Vec3& Waypoint(int index) {
    return match::AIFindRandomPosMsg::RandomPosMsgs()[static_cast<std::size_t>(index)];
  }

  log::LogCapture log_;
  match::MatchState match_;  // what the opponents of a test share, as those of one match do
  const std::filesystem::path prefsFile_ =
      std::filesystem::temp_directory_path() / ("burrow-enemy-prefs-" + std::to_string(::getpid()) + ".db");
  app::Options options_;
  Engine engine_;
};

}  // namespace burrow::opponent::testing
