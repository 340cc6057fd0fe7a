// A Hide match on the real battle scene, entered as the select scene would, with the game's
// own audio manager on the entry node.
#pragma once

#include "../shell/shell_fixture.h"

#include "battle/battle_facade.h"
#include "battle/char_system.h"
#include "frontend/select_panels.h"
#include "opponent/i_enemy.h"
#include "platform/engine/node.h"
#include "player/i_main_char.h"
#include "shell/flow/game_main.h"
#include "shell/flow/scenes.h"
#include "shell/services/audio_manager.h"

#include <stdexcept>
#include <string>

namespace burrow::player::testing {

class HideMatchTest : public shell::testing::GameTest {
 protected:
  HideMatchTest() { EXPECT_TRUE(engine_.scenes().LoadScene("StartScene")); }

  battle::CharSystem& EnterHideMatch(const std::string& rabbit = "Rabbit1") {
    Frames(1);
    frontend::GameModePanel::GameModeType(engine_) = frontend::GameModeType::Hide;
    frontend::SelectPanel::NorMC(engine_) = rabbit;
    shell::SceneController& controller = *engine_.world().Find("GameMain")->GetComponent<shell::GameMain>()->SceneController;
    controller.SetScene(std::make_shared<shell::FacadeScene>("BattleScene", controller), true);
    // The scene loads in the background: slow builds (sanitizers) take more frames of wall time.
    FramesUntil([&] { return ActiveScene() == "BattleScene"; }, 6000);
    const auto& system = battle::BattleFacade::GetInstance(engine_).CharSystem;
    if (!system) throw std::runtime_error("the battle did not start");
    return *system;
  }

  IMainChar& Player() { return battle::BattleFacade::GetInstance(engine_).GetMainChar(); }
  Node& PlayerNode() { return *Player().Node; }
  shell::AudioManager& Audio() { return *shell::AudioManager::GetInstance(engine_); }
  std::size_t LogCount(const std::string& text) { return log_.Matching(text).size(); }
};

}  // namespace burrow::player::testing
