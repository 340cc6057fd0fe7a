// A match on the real battle scene, entered as the select scene would, with the player's
// rabbit at hand; and a state that counts its ticks, to see the machine driven.
#pragma once

#include "shell_fixture.h"

#include "battle/battle_facade.h"
#include "battle/char_system.h"
#include "frontend/select_panels.h"
#include "match/match_state.h"
#include "platform/anim/animator.h"
#include "platform/engine/node.h"
#include "platform/nav/nav.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "player/fsm.h"
#include "player/i_main_char.h"
#include "shell/flow/game_main.h"
#include "shell/flow/scenes.h"

#include <string>

namespace burrow::player::testing {

using frontend::GameModePanel;
using frontend::GameModeType;
using frontend::SelectPanel;
using frontend::WeatherType;

class MatchTest : public shell::testing::GameTest {
 protected:
  MatchTest() { EXPECT_TRUE(engine_.scenes().LoadScene("StartScene")); }

  // Into a match of `mode` with the normal rabbit `name`; its first frame has run.
  IMainChar& EnterMatch(GameModeType mode = GameModeType::Hide, const std::string& name = "Rabbit1") {
    Frames(1);
    GameModePanel::GameModeType(engine_) = mode;
    GameModePanel::WeatherType(engine_) = WeatherType::Sunny;
    SelectPanel::NorMC(engine_) = name;
    shell::SceneController& controller =
        *engine_.world().Find("GameMain")->GetComponent<shell::GameMain>()->SceneController;
    controller.SetScene(std::make_shared<shell::FacadeScene>("BattleScene", controller), true);
    FramesUntil([&] { return ActiveScene() == "BattleScene"; });
    const auto& chars = battle::BattleFacade::GetInstance(engine_).CharSystem;
    if (!chars || !chars->MainChar) throw std::runtime_error("the match built no player");
    return *chars->MainChar;
  }
  player::FsmManager& Machine() { return battle::BattleFacade::GetInstance(engine_).GetFsmManager(); }
  // The match's movement input, which the joystick, the keys and the rabbit share.
  match::MatchState& Steering() { return *battle::BattleFacade::GetInstance(engine_).Match; }
  Input& input() { return engine_.Service<Input>(); }

  // Stands the rabbit at `at` facing world yaw `yaw` (its agent follows), then runs a frame.
  void Stand(IMainChar& mc, const Vec3& at, float yaw) {
    mc.Agent->Warp(at);
    mc.Node->transform().SetEulerAngles(Vec3(0, yaw, 0));
    Frames(1);
  }
};

// Counts how often it is entered and ticked.
class CountingState : public FsmBase {
 public:
  explicit CountingState(player::FsmManager& manager) : FsmBase({}, manager) {}
  void OnEnter() override { ++enters; }
  void OnUpdate() override { ++ticks; }
  void OnExit() override {}

  int enters = 0;
  int ticks = 0;
};

// Puts a counting state in slot `state` of the match's machine.
inline CountingState& CountIn(player::FsmManager& machine, FsmState state) {
  auto counting = std::make_unique<CountingState>(machine);
  CountingState& kept = *counting;
  machine.AllStates[static_cast<std::size_t>(state)] = std::move(counting);
  return kept;
}

}  // namespace burrow::player::testing
