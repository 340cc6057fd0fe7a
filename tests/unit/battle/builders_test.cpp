/*
 * Checks which character calls each builder step makes, in what order and with which arguments,
 * then how BuilderManager creates and replaces its builders. The steps are templates, so a
 * Recorder can take the place of a player or an opponent without a scene, a navmesh or a model.
 * Each step appends to the recorder's list, which is compared whole and cleared before the next
 * step. The manager test needs only a bare Engine.
 */
#include "battle/builder_steps.h"
#include "battle/builders.h"
#include "opponent/i_enemy.h"
#include "platform/engine/engine.h"
#include "player/fsm.h"
#include "player/i_main_char.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace burrow::battle {
namespace {

using ::testing::ElementsAre;

// Stands in for both characters and writes down what the steps call, with the arguments
// that matter.
struct Recorder {
  // Calls in the order made; ElementsAre compares the whole list, so an extra, missing or
  // reordered call fails the test.
  std::vector<std::string> calls;
  void Note(std::string call) { calls.push_back(std::move(call)); }

  void ResetDirect() { Note("ResetDirect"); }
  void AddFsmState() { Note("AddFsmState"); }
  void AddAniEvent() { Note("AddAniEvent"); }
  void CameraFollow() { Note("CameraFollow"); }
  void Move() { Note("Move"); }
  void JudgeCameraThrough() { Note("JudgeCameraThrough"); }
  // std::to_string prints six decimals, so a speed of 0.8f is noted as "0.800000" and the float's
  // rounding error never shows in the expected text.
  void ShootRayControlDoor(float speed) { Note("ShootRayControlDoor " + std::to_string(speed)); }
  // Only the number of props is noted, enough to show that the list was passed through.
  void JudgeTrigger(const std::vector<int>& props) { Note("JudgeTrigger " + std::to_string(props.size())); }
  void CatchAI(const std::string& enemyPos) { Note("CatchAI " + enemyPos); }
  void SetSteering(float speed, float angular, float acceleration, float stopping) {
    Note("SetSteering " + std::to_string(speed) + " " + std::to_string(angular) + " " + std::to_string(acceleration) +
         " " + std::to_string(stopping));
  }
  void TransmitCallBack() { Note("TransmitCallBack"); }
  void AIToCatch_NotBecome(Recorder&) { Note("AIToCatch_NotBecome"); }
  void AIToCatch_Becoming(Recorder&, const std::vector<int>& props) {
    Note("AIToCatch_Becoming " + std::to_string(props.size()));
  }
  void RangeControlDoor(float speed) { Note("RangeControlDoor " + std::to_string(speed)); }
  void GameOver(Recorder&) { Note("GameOver"); }
  void TipTiming() { Note("TipTiming"); }
  void AIToHide(const std::vector<std::string>& names) { Note("AIToHide " + std::to_string(names.size())); }
};

// The values do not matter, only the count of 17, which the steps must hand on unchanged.
const std::vector<int> kProps(17);

TEST(BuilderStepsTest, PlayerSteps) {
  Recorder mc;
  steps::MainCharInit(mc);
  EXPECT_THAT(mc.calls, ElementsAre("ResetDirect", "AddFsmState", "AddAniEvent", "CameraFollow"));
  mc.calls.clear();
  steps::MainCharUpdate_Hide(mc, kProps);
  EXPECT_THAT(mc.calls, ElementsAre("Move", "JudgeCameraThrough", "ShootRayControlDoor 0.800000", "JudgeTrigger 17"));
  mc.calls.clear();
  steps::MainCharUpdate_Catch(mc, std::string("Pos"));
  EXPECT_THAT(mc.calls, ElementsAre("Move", "JudgeCameraThrough", "ShootRayControlDoor 0.800000", "CatchAI Pos"));
  mc.calls.clear();
  // While the opening tip shows the player does not walk, and doors swing slower.
  steps::StopMovingUpdate(mc, kProps);
  EXPECT_THAT(mc.calls, ElementsAre("JudgeCameraThrough", "ShootRayControlDoor 0.400000", "JudgeTrigger 17"));
}

TEST(BuilderStepsTest, OpponentSteps) {
  Recorder e, mc;
  steps::EnemyInit(e, 4.5f);
  EXPECT_THAT(e.calls, ElementsAre("SetSteering 4.500000 360.000000 1.000000 0.300000", "TransmitCallBack"));
  e.calls.clear();
  // The player is passed only as an argument to the opponent's calls; the empty mc.calls below
  // proves that the step itself calls nothing on it.
  steps::EnemyUpdate_Catch(e, mc, kProps);
  EXPECT_THAT(e.calls,
              ElementsAre("AIToCatch_NotBecome", "AIToCatch_Becoming 17", "RangeControlDoor 0.400000", "GameOver"));
  EXPECT_TRUE(mc.calls.empty());
  e.calls.clear();
  steps::EnemyUpdate_Hide(e, std::vector<std::string>(12));
  EXPECT_THAT(e.calls, ElementsAre("TipTiming", "AIToHide 12"));
}

// A fresh manager has no builders: nothing is built and no row read until AddPro.
TEST(BuilderManagerTest, BuildsNothingBeforeAddProAndReplacesItsBuildersOnEachMatch) {
  Engine engine(EngineConfig{});
  BuilderManager manager;
  // With no builder the manager answers null rather than throwing, so callers can test the result.
  EXPECT_EQ(manager.GetMainChar<IMainChar>(engine, MainCharType::Rabbit1), nullptr);
  EXPECT_EQ(manager.GetEnemy<IEnemy>(engine, EnemyType::AI1), nullptr);

  manager.AddPro();
  ASSERT_TRUE(manager.MainBuilder && manager.EnemyBuilder);
  EXPECT_EQ(manager.MainBuilder->MainCharPros[5].TemplateName, "Rabbit_Ab1");
  EXPECT_FLOAT_EQ(manager.EnemyBuilder->EnemyPros[0].Speed, 4.5f);
  const MainBuilder* first = manager.MainBuilder.get();
  // Spoils a row so that the second AddPro has something to undo: the speed must go from 99 back
  // to 3.3, which shows that edits made during one match do not leak into the next.
  manager.MainBuilder->MainCharPros[0].Speed = 99;
  manager.AddPro();
  EXPECT_NE(manager.MainBuilder.get(), first);
  EXPECT_FLOAT_EQ(manager.MainBuilder->MainCharPros[0].Speed, 3.3f);
}

}  // namespace
}  // namespace burrow::battle
