// A match's set-up and end on the real battle scene, entered as the select scene would.
#include "shell_fixture.h"

#include "battle/battle_facade.h"
#include "battle/battle_module.h"
#include "battle/char_system.h"
#include "match/level_tables.h"
#include "frontend/select_panels.h"
#include "opponent/i_enemy.h"
#include "match/match_state.h"
#include "player/fsm.h"
#include "platform/render/render_components.h"
#include "player/i_main_char.h"
#include "shell/services/audio_manager.h"
#include "shell/flow/game_main.h"
#include "shell/flow/scenes.h"

#include <gmock/gmock.h>

namespace burrow::battle {
namespace {

using frontend::GameModePanel;
using frontend::GameModeType;
using frontend::SelectPanel;
using frontend::WeatherType;

class CharSystemTest : public shell::testing::GameTest {
 protected:
  CharSystemTest() { EXPECT_TRUE(engine_.scenes().LoadScene("StartScene")); }
  shell::SceneController& Controller() {
    return *engine_.world().Find("GameMain")->GetComponent<shell::GameMain>()->SceneController;
  }
  // Into the battle with `mode`, `weather` and a character chosen from one list.
  CharSystem& EnterBattle(GameModeType mode, WeatherType weather, bool normal, const std::string& name) {
    Frames(1);
    GameModePanel::GameModeType(engine_) = mode;
    GameModePanel::WeatherType(engine_) = weather;
    (normal ? SelectPanel::NorMC(engine_) : SelectPanel::AbNorMC(engine_)) = name;
    // The select scene's end stops the menu music.
    shell::AudioManager::GetInstance(engine_)->StopMusic();
    shell::SceneController& controller = Controller();
    controller.SetScene(std::make_shared<shell::FacadeScene>("BattleScene", controller), true);
    FramesUntil([&] { return ActiveScene() == "BattleScene"; });
    return *BattleFacade::GetInstance(engine_).CharSystem;
  }
  void LeaveBattle() {
    shell::SceneController& controller = Controller();
    controller.SetScene(std::make_shared<shell::FacadeScene>("SelectScene", controller), true);
  }
  bool Active(std::string_view name) { return static_cast<bool>(engine_.world().Find(name)); }
  match::MatchState& Match() { return *BattleFacade::GetInstance(engine_).Match; }
};


// The battle's loading hold reads the chosen character's template, as its start builds it.
TEST_F(CharSystemTest, TheChosenCharactersTemplatesArePreloadedWithTheBattle) {
  SelectPanel::NorMC(engine_) = "Rabbit3";
  EXPECT_THAT(ChosenCharacterTemplates(engine_), ::testing::ElementsAre("MainChar/Rabbit3"));
  SelectPanel::NorMC(engine_) = std::string(SelectPanel::kNone);
  SelectPanel::AbNorMC(engine_) = "Rabbit_Ab5";
  EXPECT_THAT(ChosenCharacterTemplates(engine_), ::testing::ElementsAre("MainChar/Rabbit_Ab5"));
  EXPECT_TRUE(engine_.resources().LoadTemplate("MainChar/Rabbit_Ab5"));
  SelectPanel::AbNorMC(engine_) = std::string(SelectPanel::kNone);
  EXPECT_THAT(ChosenCharacterTemplates(engine_), ::testing::IsEmpty());
}

TEST_F(CharSystemTest, CatchBuildsTheOpponentAndThePlayerAndTheLoss) {
  CharSystem& match = EnterBattle(GameModeType::Catch, WeatherType::Sunny, false, "Rabbit_Ab1");
  ASSERT_TRUE(match.MainChar);
  EXPECT_EQ(match.MainChar->Name, "Rabbit_Ab1");
  EXPECT_FLOAT_EQ(match.MainChar->Speed, 3.4f);
  // At the spawn point, as its agent stands it on the navmesh.
  EXPECT_LT(glm::length(match.MainChar->Node->transform().position() - Vec3(7, 0, 20)), 0.1f)
      << match.MainChar->Node->transform().position().y;
  EXPECT_EQ(match.MainChar->CalPos->name(), "Pos");
  ASSERT_TRUE(match.Enemy);
  EXPECT_THAT(match.Enemy->Name, ::testing::AnyOf("AI1", "AI2"));
  EXPECT_TRUE(Active(match.Enemy->Name));
  EXPECT_TRUE(Active("StartTimer"));
  EXPECT_FALSE(Active("Rain"));
  EXPECT_FALSE(Active("Snow"));
  EXPECT_EQ(match.ShiftingObjs.size(), 17u);
  EXPECT_EQ(match.SSONames.front(), "FirFloorCup1");
  EXPECT_EQ(match.StartTipTime, 5);
  EXPECT_TRUE(Match().TimeOverCallBack());
  EXPECT_EQ(Match().Waypoints.RandomPosMsgs()[0], Vec3(4, 0, -9));
  // The abnormal list's choice builds without the class name line of the normal one.
  EXPECT_FALSE(log_.Contains("[info] IMainChar"));
}

TEST_F(CharSystemTest, HideBuildsOnlyThePlayerAndShowsTheWeather) {
  CharSystem& match = EnterBattle(GameModeType::Hide, WeatherType::Snow, true, "Rabbit3");
  ASSERT_TRUE(match.MainChar);
  EXPECT_EQ(match.MainChar->Node->name(), "Rabbit3");
  EXPECT_FALSE(match.Enemy);
  EXPECT_FALSE(Active("AI1") || Active("AI2"));
  EXPECT_FALSE(Match().IsBecoming());
  EXPECT_FALSE(Active("StartTimer"));
  EXPECT_FALSE(Active("Rain"));
  EXPECT_TRUE(Active("Snow"));
  EXPECT_EQ(match.StartTipTime, 10);
  EXPECT_EQ(log_.Matching("[info] IMainChar").size(), 1u);
}

// The opponent's entry, its heart indicator and the breathing, in one frame at 20 s; a rabbit
// in a prop's shape hears no breathing.
TEST_F(CharSystemTest, TheOpponentEntersAHideMatchAtTwentySeconds) {
  for (const bool shifted : {false, true}) {
    SCOPED_TRACE(shifted ? "shape-shifted" : "own shape");
    CharSystem& match = EnterBattle(GameModeType::Hide, WeatherType::Sunny, true, "Rabbit1");
    ASSERT_TRUE(match.MainChar);
    const Handle<MeshRenderer> heart = match.MainChar->Heart->GetComponent<MeshRenderer>();
    if (shifted) match.MainChar->MainCharEntity->SetActive(false);
    Frames(1185);  // 19.8 s
    EXPECT_FALSE(match.Enemy);
    EXPECT_FALSE(heart->enabled());
    Frames(18);  // 20.1 s
    ASSERT_TRUE(match.Enemy);
    EXPECT_TRUE(heart->enabled());
    EXPECT_EQ(shell::AudioManager::GetInstance(engine_)->MusicClipName() == "Breathe", !shifted)
        << shell::AudioManager::GetInstance(engine_)->MusicClipName();
    LeaveBattle();
    FramesUntil([&] { return ActiveScene() == "SelectScene"; });
  }
}

TEST_F(CharSystemTest, TheEndLeavesTheNextMatchAFreshStart) {
  CharSystem& match = EnterBattle(GameModeType::Hide, WeatherType::Rainy, true, "Rabbit1");
  EXPECT_TRUE(Active("Rain"));
  // The countdown's end wins a Hide match; a touch inside the win panel's fade loses nothing.
  const std::shared_ptr<match::MatchState> state = BattleFacade::GetInstance(engine_).Match;
  state->TimeOverCallBack()();
  match.MainChar->GameOver();
  Frames(40);
  EXPECT_EQ(log_.Matching("游戏胜利").size(), 1u);
  EXPECT_TRUE(log_.Matching("游戏失败").empty());
  EXPECT_TRUE(log_.Contains("[info] 比赛已结束(GameWin),忽略GameOver"));
  EXPECT_EQ(engine_.time().timeScale(), 0);
  LeaveBattle();
  EXPECT_EQ(SelectPanel::NorMC(engine_), "null");
  EXPECT_EQ(SelectPanel::AbNorMC(engine_), "null");
  EXPECT_FALSE(state->TimeOverCallBack());
  EXPECT_TRUE(state->PropPoses.SSOBirthMsgs().empty());
  EXPECT_TRUE(state->Tips.TipMsgs().empty());
  for (const Vec3& slot : state->Waypoints.RandomPosMsgs()) EXPECT_EQ(slot, Vec3(0, 0, 0));
}

TEST_F(CharSystemTest, ForwardersOfAManagerWithoutBuildersDoNothing) {
  CharSystem& match = EnterBattle(GameModeType::Hide, WeatherType::Sunny, true, "Rabbit2");
  ASSERT_TRUE(match.MainChar);
  // A second rabbit, as the builder would make it, through a manager that never ran AddPro.
  BuilderManager fresh;
  const Handle<Node> node = SpawnCharacter(engine_, "MainChar/Rabbit2", CharPro{"Rabbit2", "Rabbit2", 3.5f, {2, 0, 20}, {}});
  IMainChar mc("Rabbit2", node, 3.5f, {2, 0, 20});
  match::MatchState state;
  mc.Match = &state;
  Frames(1);
  const Vec3 before = node->transform().position();
  state.Direct() = {0, 1};
  state.IsMove() = true;
  fresh.MainCharInit(mc);
  fresh.MainCharUpdate_Hide(mc, match.ShiftingObjs);
  fresh.StopMovingUpdate(mc, match.ShiftingObjs);
  Frames(10);
  EXPECT_FALSE(mc.FsmManager);  // no AddFsmState
  EXPECT_EQ(state.Direct(), Vec2(0, 1));  // no ResetDirect
  EXPECT_TRUE(ApproxEqual(node->transform().position(), before));  // no Move
  // The match's own manager has builders and runs them.
  BuilderManager::GetInstance(engine_).MainCharInit(mc);
  EXPECT_TRUE(mc.FsmManager);
  EXPECT_EQ(state.Direct(), Vec2(0, 0));
}

}  // namespace
}  // namespace burrow::battle
