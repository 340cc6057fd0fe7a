// The seeker on the real house against a player built from its template: the range test,
// chase, patrol and the lost state, the inspection of suspect props, the alarms and the touch
// with its single game-over.
#include "enemy_fixture.h"

#include "platform/anim/animator.h"
#include "player/i_main_char.h"
#include "shell/panels/find_tool.h"

#include <gmock/gmock.h>

namespace burrow::opponent::testing {
namespace {

using ::testing::IsEmpty;

class SeekTest : public EnemyTest {
 protected:
  SeekTest() {
    // What the player's construction looks for in a battle scene.
    Node& camera = engine_.world().CreateNode("MainCharCamera");
    camera.SetTag("MainCharCamera");
    for (const auto& prop : engine_.world().FindAllWithTag("ShapeShifting")) props_.push_back(prop);
  }

  // A player standing at `at`; its agent goes, so the test puts it anywhere.
  std::unique_ptr<player::IMainChar> MakePlayer(const Vec3& at) {
    const Handle<Node> node = engine_.resources().Instantiate("MainChar/Rabbit1", at, Quat(1, 0, 0, 0));
    auto mc = std::make_unique<player::IMainChar>("Rabbit1", node, 3.3f, at);
    mc->Match = &match_;
    if (!mc->MainCharEntity) mc->MainCharEntity = shell::FindTool::ToFindChild(*node, "Entity");
    if (const Handle<NavMeshAgent> agent = node->GetComponent<NavMeshAgent>()) engine_.world().DestroyImmediate(*agent);
    node->transform().SetPosition(at);  // where it stands, not where its agent put it
    return mc;
  }
  // One frame of the search in the order the battle runs it, then the engine's frame.
  void Seek(IEnemy& enemy, player::IMainChar& mc) {
    enemy.AIToCatch_NotBecome(mc);
    enemy.AIToCatch_Becoming(mc, props_);
    enemy.RangeControlDoor(0.4f);
    enemy.GameOver(mc);
    engine_.Frame();
  }
  void Shift(player::IMainChar& mc, const std::string& prop) {
    mc.MainCharEntity->SetActive(false);
    const Vec3 at = mc.Node->transform().position();
    mc.CurrentShiftObj = engine_.resources().Instantiate("ShapeShiftObjects/" + prop, at, EulerToQuat({-90, 0, 0}));
    mc.CurrentShiftObj->SetParent(&mc.Node.Get(), true);
  }
  static Vec3 PlayerAt(const player::IMainChar& mc) { return mc.CalPos->transform().position(); }
  std::size_t Tasks() { return shell::TimerCallBackSystem::GetInstance(engine_)->TimerList.size(); }

  std::vector<Handle<Node>> props_;
};

TEST_F(SeekTest, APlayerInOwnShapeIsChasedWithinTwentyAndFiveHigh) {
  struct Case {
    Vec3 offset;
    bool chased;
  };
  const float across = std::sqrt(19.0f * 19.0f - 5.5f * 5.5f);
  const Case cases[] = {
      {{19.9f, 0, 0}, true},  {{0, 0, 20.1f}, false}, {{across, 5.5f, 0}, false},
      {{12, 4.9f, 0}, true},  {{0, 0, -19.9f}, true},
  };
  const Vec3 seekerAt(-20, 0, -2);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.offset.x) + ", " + ::testing::PrintToString(c.offset.y));
    log_.Clear();
    const auto enemy = MakeEnemy(seekerAt);
    const auto mc = MakePlayer(PosOf(*enemy) + c.offset);
    Seek(*enemy, *mc);
    EXPECT_EQ(log_.Contains("[info] 发现主角"), c.chased);
    EXPECT_EQ(log_.Contains("[info] 没有发现主角"), !c.chased);
    EXPECT_EQ(enemy->Animator->GetInteger("StartIndex"), 1);
  }
}

TEST_F(SeekTest, TheFirstFrameOutOfRangePicksAnyWaypointThenThePlayerIsChasedAndLost) {
  const auto enemy = MakeEnemy();
  const auto mc = MakePlayer(Vec3(-27, 0, -28));
  for (int i = 0; i < 30; ++i) Seek(*enemy, *mc);
  EXPECT_EQ(log_.Matching("没有发现主角").size(), 1u);
  ASSERT_EQ(log_.Matching("丢失主角后的随机值").size(), 1u);
  EXPECT_EQ(enemy->tempPos, Waypoint(enemy->tempRandomValue));
  EXPECT_FALSE(enemy->IsRandomPos);

  // The player comes in sight: chased, then lost again (a fresh unchecked pick).
  mc->Node->transform().SetPosition(PosOf(*enemy) + Vec3(8, 0, 0));
  Seek(*enemy, *mc);
  EXPECT_TRUE(log_.Contains("[info] 发现主角"));
  EXPECT_TRUE(enemy->IsRandomPos);
  EXPECT_NEAR(glm::distance(enemy->Agent->destination(), PlayerAt(*mc)), 0, 0.2f) << "heads for the player";
  mc->Node->transform().SetPosition(Vec3(-27, 0, -28));
  Seek(*enemy, *mc);
  EXPECT_EQ(log_.Matching("没有发现主角").size(), 2u);
  EXPECT_EQ(log_.Matching("丢失主角后的随机值").size(), 2u);
}

TEST_F(SeekTest, AShiftedPlayerStandingStillHasThePropsNearTheSeekerVisitedItsOwnLastThenIsFound) {
  // Kitchen: the seeker comes through the doorway, the player stands as a cup by the table.
  const auto enemy = MakeEnemy(Vec3(4, 0, -2));
  const auto mc = MakePlayer(Vec3(11.5f, 0, -7.5f));
  Shift(*mc, "FirFloorCup2");
  const Vec3 ownProp = mc->CurrentShiftObj->transform().position();

  // The point beside each suspect as its visit starts (a visit can start and end in one frame).
  std::vector<Vec3> visits;
  for (int frame = 0; frame < 80 * 60 && !enemy->IsCatch; ++frame) {
    Seek(*enemy, *mc);
    if (log_.Matching("[info] 当前索引").size() > visits.size()) visits.push_back(enemy->TriggerShapePos);
  }
  ASSERT_TRUE(enemy->IsCatch) << "found in the end";
  ASSERT_GE(visits.size(), 2u);
  // The own prop stands where the player does: on the way to it the seeker touches the player.
  EXPECT_EQ(log_.Matching("到达可变身物体旁边").size(), visits.size() - 1);
  EXPECT_NEAR(visits.back().x, ownProp.x, 1e-4f) << "its own prop last";
  EXPECT_NEAR(visits.back().z, ownProp.z, 1e-4f);
  for (std::size_t i = 0; i + 1 < visits.size(); ++i) {
    bool aProp = false;
    for (const auto& prop : props_)
      aProp |= std::abs(prop->transform().position().x - visits[i].x) < 1e-4f &&
               std::abs(prop->transform().position().z - visits[i].z) < 1e-4f;
    EXPECT_TRUE(aProp) << "visit " << i << " is beside a prop of the house";
  }
  EXPECT_EQ(log_.Matching("[info] 当前索引").size(), visits.size());
  EXPECT_EQ(enemy->Animator->GetInteger("StartIndex"), 2);
  EXPECT_THAT(log_.Matching("发现主角"), IsEmpty()) << "a still prop is never chased";
}

TEST_F(SeekTest, AShiftedPlayerWhoSteersIsChasedAndTheInspectionStartsOver) {
  const auto enemy = MakeEnemy(Vec3(4, 0, -2));
  const auto mc = MakePlayer(Vec3(11.5f, 0, -7.5f));
  Shift(*mc, "FirFloorCup2");
  for (int frame = 0; frame < 60 * 60 && enemy->CurrentShiftObjIndex < 1; ++frame) Seek(*enemy, *mc);
  ASSERT_GE(enemy->CurrentShiftObjIndex, 1);
  match_.IsMove() = true;
  Seek(*enemy, *mc);
  EXPECT_TRUE(log_.Contains("[info] 发现主角"));
  EXPECT_EQ(enemy->CurrentShiftObjIndex, 0);
  match_.IsMove() = false;
}

TEST_F(SeekTest, StandingStillForThirtySecondsRingsAndSendsTheSeekerToThePlayer) {
  const auto enemy = MakeEnemy(Vec3(-20, 0, -20));
  const auto mc = MakePlayer(Vec3(24, 0, -11));
  bool rang = false;
  for (int frame = 0; frame < 31 * 60 && !rang; ++frame) {
    Seek(*enemy, *mc);
    rang = enemy->NotMoveRingDownTimer == 0 && frame > 60;
    if (rang) {
      EXPECT_NEAR((frame + 1) * kDt, 30, 0.05f);
      EXPECT_NEAR(glm::distance(enemy->Agent->destination(), PlayerAt(*mc)), 0, 0.2f);
      EXPECT_TRUE(shell::AudioManager::GetInstance(engine_)->SoundAudio->isPlaying());
    }
  }
  EXPECT_TRUE(rang);
}

TEST_F(SeekTest, EveryTwoMinutesAnAlarmSendsTheSeekerToThePlayerWhateverThePlayerDoes) {
  const auto enemy = MakeEnemy(Vec3(-20, 0, -20));
  const auto mc = MakePlayer(Vec3(24, 0, -11));
  match_.IsMove() = true;  // steering: the other alarm never rings
  int rings = 0;
  for (int frame = 0; frame < 241 * 60; ++frame) {
    Seek(*enemy, *mc);
    if (enemy->AutoRingDownTimer == 0) {
      ++rings;
      EXPECT_NEAR((frame + 1) * kDt, 120.0f * rings, 0.05f);
      EXPECT_NEAR(glm::distance(enemy->Agent->destination(), PlayerAt(*mc)), 0, 0.2f);
    }
  }
  EXPECT_EQ(rings, 2);
  match_.IsMove() = false;
}

TEST_F(SeekTest, ATouchSchedulesOneGameOverSevenTenthsOfASecondLater) {
  const auto enemy = MakeEnemy();
  const auto mc = MakePlayer(PosOf(*enemy) + Vec3(1.9f, 0, 0));
  const std::size_t before = Tasks();
  Seek(*enemy, *mc);
  ASSERT_TRUE(enemy->IsCatch);
  EXPECT_EQ(enemy->Animator->GetInteger("StartIndex"), 2);
  ASSERT_EQ(Tasks(), before + 1);
  const auto& task = *shell::TimerCallBackSystem::GetInstance(engine_)->TimerList.back();
  EXPECT_EQ(task.Count, 1);
  EXPECT_EQ(task.DelayTime, 700);
  // Touching again, and every frame after, schedules nothing more.
  mc->Node->transform().SetPosition(PosOf(*enemy) + Vec3(0.5f, 0, 0));
  int frames = 1;
  while (Tasks() > before && frames < 120) {
    Seek(*enemy, *mc);
    ++frames;
    EXPECT_LE(Tasks(), before + 1);
  }
  EXPECT_NEAR(frames * kDt, 0.7f, 1.5f * kDt) << "the game-over ran and left";
  for (int i = 0; i < 120; ++i) Seek(*enemy, *mc);
  EXPECT_EQ(Tasks(), before);
}

}  // namespace
}  // namespace burrow::opponent::testing
