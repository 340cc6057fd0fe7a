// The opponent on the real house without the player: its record, steering and hint handler,
// the patrol with its arrival latch, stuck re-targeting, the doors, hiding and the hint marker.
#include "enemy_fixture.h"

#include "platform/engine/error.h"
#include "platform/engine/node.h"
#include "platform/render/render_components.h"
#include "progress/difficulty.h"

#include <gmock/gmock.h>

#include <map>
#include <regex>
#include <set>

namespace burrow::opponent::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The numbers that follow `text` in the log lines that start with it, in order.
std::vector<int> Indices(const log::LogCapture& log, const std::string& text) {
  // Gathers the integers in log order. The text goes into the pattern unescaped, so it must hold
  // no regex metacharacters. The match covers the whole line: "[info] 卡死后的随机值7" gives 7, while the
  // bare "[info] 卡死" gives nothing. The optional minus lets an unset index such as -1 show up in
  // the result instead of being dropped.
  std::vector<int> found;
  const std::regex line("^\\[info\\] " + text + "(-?[0-9]+)$");
  for (const std::string& l : log.Lines()) {
    std::smatch m;
    if (std::regex_match(l, m, line)) found.push_back(std::stoi(m[1]));
  }
  return found;
}

TEST_F(EnemyTest, StartsWithTheGamesValuesTheDoorsOfTheSceneAndItsBody) {
  const auto enemy = MakeEnemy();
  EXPECT_EQ(enemy->Doors.size(), engine_.world().FindAllWithTag("Door").size());
  // The size comparison above would also hold for two empty lists, so this makes sure that doors
  // were really found.
  EXPECT_GE(enemy->Doors.size(), 4u);
  ASSERT_TRUE(enemy->EnemyEntity);
  EXPECT_EQ(enemy->EnemyEntity->name(), "Entity");
  EXPECT_FALSE(enemy->IsAddName);
  EXPECT_EQ(enemy->RandomLength, 15);
  EXPECT_EQ(enemy->OpenDoorDis, 4);
  EXPECT_FALSE(enemy->IsCatch);
  EXPECT_EQ(enemy->JamTimer, 0);
  EXPECT_EQ(enemy->JamTime, 4);
  EXPECT_EQ(enemy->tempJamPos, Vec3(100, 100, 100));
  EXPECT_FALSE(enemy->IsJamming);
  EXPECT_EQ(enemy->AutoRingDownTimer, 0);
  EXPECT_EQ(enemy->AutoRingDownTime, 120);
  EXPECT_EQ(enemy->NotMoveRingDownTimer, 0);
  EXPECT_EQ(enemy->NotMoveRingDownTime, 30);
  EXPECT_FALSE(enemy->IsAddTimer);
  EXPECT_EQ(enemy->TriggerDis_XZ, 20);
  EXPECT_EQ(enemy->TriggerDis_Y, 5);
  EXPECT_TRUE(enemy->IsRandomPos);
  EXPECT_FALSE(enemy->IsResetPos);
  EXPECT_EQ(enemy->tempPos, Vec3(0));
  EXPECT_EQ(enemy->tempRandomValue, -1);
  EXPECT_EQ(enemy->TriggerDis_XZ_Becoming, 10);
  EXPECT_EQ(enemy->TriggerDis_Y_Becoming, 3);
  EXPECT_EQ(enemy->TriggerShapePos, Vec3(0));
  EXPECT_FALSE(enemy->IsGetShapeShifting);
  EXPECT_EQ(enemy->CurrentShiftObjIndex, 0);
  EXPECT_FALSE(enemy->IsGetTargetPos);
  EXPECT_FALSE(enemy->IsNeedTip);
  EXPECT_EQ(enemy->TipTimer, 0);
  EXPECT_EQ(enemy->TipTime, 5);
  EXPECT_FALSE(enemy->ArrowHead);
  EXPECT_THAT(log_.Matching("[error]"), IsEmpty());
}

TEST_F(EnemyTest, SteeringGoesToTheAgentAndTheHintHandlerIsTheFirstOpponents) {
  auto first = MakeEnemy();
  EXPECT_EQ(first->Agent->speed(), 4.5f);
  EXPECT_EQ(first->Agent->angularSpeed(), 360);
  EXPECT_EQ(first->Agent->acceleration(), 1);
  EXPECT_EQ(first->Agent->stoppingDistance(), 0.3f);

  first->TransmitCallBack();
  auto second = MakeEnemy(kSpawn, "Enemys/AI2");
  second->TransmitCallBack();
  // Both opponents registered with the same match_, so one call shows which handler it kept.
  match_.TipMsgCallBack()();
  EXPECT_TRUE(first->ArrowHead);
  EXPECT_FALSE(second->ArrowHead) << "an earlier registration stays";

  // The handler outlives an opponent from an earlier match without reaching it.
  first.reset();
  // The match still holds the handler of the opponent just destroyed. Calling it must do nothing,
  // and it must not pass to the second opponent either.
  match_.TipMsgCallBack()();
  EXPECT_FALSE(second->ArrowHead);
}

// The match's level reaches the seeker as it enters: at 普通 every value as designed, whatever
// the table says; off it, scaled by the table.
TEST_F(EnemyTest, TheMatchsLevelChangesTheSeekerOnlyOffNormal) {
  // The table has no entry for hard, which gives the case of a level off normal with nothing to
  // scale by. The factors 0.5, 2 and 0.25 are exact in binary, so the floats below can be compared
  // for equality.
  const progress::DifficultyTable table = progress::DifficultyTable::Parse(
      "t.json", R"({"easy": {"seekerSpeed": 0.5, "seekerSight": 0.5, "stillAlarm": 2, "periodicAlarm": 0.25}})");
  struct Case {
    progress::Difficulty level;
    const progress::DifficultyTable* table;
    float speed, sight, still, periodic;
  };
  // The easy row is the template's values times the table: speed 4.5 * 0.5 = 2.25, sight 20 * 0.5
  // = 10, still alarm 30 * 2 = 60 and periodic alarm 120 * 0.25 = 30. The other rows keep the
  // unscaled values, each for a different reason: normal level, no entry for the level, no table
  // at all.
  const Case cases[] = {
      {progress::Difficulty::Normal, &table, 4.5f, 20, 30, 120},
      {progress::Difficulty::Easy, &table, 2.25f, 10, 60, 30},
      {progress::Difficulty::Hard, &table, 4.5f, 20, 30, 120},  // the table leaves hard alone
      {progress::Difficulty::Easy, nullptr, 4.5f, 20, 30, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(progress::DifficultyName(c.level)) + (c.table ? "" : " without a table"));
    match_.Level = c.level;
    match_.Table = c.table;
    // A fresh opponent for each case starts from the unscaled values, so one case's scaling does
    // not carry into the next. Level and Table must be set before SeekAtLevel reads them.
    const auto enemy = MakeEnemy();
    enemy->SeekAtLevel();
    EXPECT_EQ(enemy->Agent->speed(), c.speed);
    EXPECT_EQ(enemy->TriggerDis_XZ, c.sight);
    EXPECT_EQ(enemy->NotMoveRingDownTime, c.still);
    EXPECT_EQ(enemy->AutoRingDownTime, c.periodic);
  }
}

TEST_F(EnemyTest, PatrolsFromWaypointToWaypointAcrossTheFloorsPickingEachArrivalOnce) {
  const auto enemy = MakeEnemy();
  float stillSeconds = 0, longestStill = 0;
  Vec3 last = PosOf(*enemy);
  std::set<float> floors;
  // 150 seconds of game time at 60 frames a second. Each pass runs the stuck check, the patrol and
  // the doors before the engine moves the agent, so positions are sampled after the move.
  for (int frame = 0; frame < 150 * 60; ++frame) {
    enemy->AIJamming();
    enemy->NotEnterAIRange();
    enemy->RangeControlDoor(0.4f);
    engine_.Frame();
    const Vec3 at = PosOf(*enemy);
    // Counts the current spell without movement and drops to zero at the first frame that moves.
    // The longest spell is kept apart, because a later step would wipe it.
    stillSeconds = ApproxEqual(at, last) ? stillSeconds + kDt : 0;
    longestStill = std::max(longestStill, stillSeconds);
    last = at;
    // A floor counts once the opponent stands at a waypoint on it; being sent there is not enough.
    if (WaypointPatrol::Within(at, enemy->tempPos)) floors.insert(enemy->tempPos.y);
  }
  EXPECT_EQ(log_.Matching("没有发现主角").size(), 1u) << "only the first frame picks without a check";
  const std::vector<int> lost = Indices(log_, "丢失主角后的随机值");
  ASSERT_EQ(lost.size(), 1u);
  const std::vector<int> arrived = Indices(log_, "到达目的地后的随机值");
  // The text 到达目的地 is also the start of the pick's own line, so each arrival matches twice: once
  // for the arrival and once for the random value that follows.
  EXPECT_EQ(log_.Matching("到达目的地").size(), 2 * arrived.size()) << "one pick per arrival";
  EXPECT_GE(arrived.size(), 6u) << "an arrival every 25 s at least";
  // The first arrival is compared with the pick made when the patrol began, so that the opening
  // waypoint cannot be drawn twice running either.
  int previous = lost.front();
  for (const int index : arrived) {
    EXPECT_NE(index, previous);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 15);
    previous = index;
  }
  EXPECT_THAT(log_.Matching("卡死"), IsEmpty()) << "every waypoint is reached";
  // Half a second is far below the 4 seconds of JamTime, so this notices a hesitation long before
  // the stuck check would report it.
  EXPECT_LT(longestStill, 0.5f);
  EXPECT_GE(floors.size(), 2u) << "the stair is walked";
  EXPECT_THAT(log_.Matching("[error]"), IsEmpty());
}

TEST_F(EnemyTest, AnOpponentStandingStillIsSentToAFreshWaypointWithinAboutFourSeconds) {
  const auto enemy = MakeEnemy();
  int frames = 0;
  // NotEnterAIRange is left out here, so no patrol target is set and the opponent stays at its
  // spawn until the stuck check acts. The cap of 10 seconds ends the loop if that does not happen.
  while (log_.Matching("卡死后的随机值").empty() && frames < 10 * 60) {
    enemy->AIJamming();
    engine_.Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * kDt, 4, 0.1f);
  const std::vector<int> picked = Indices(log_, "卡死后的随机值");
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(enemy->tempRandomValue, picked.front());
  EXPECT_EQ(enemy->tempPos, Waypoint(picked.front()));
  EXPECT_EQ(log_.Lines().end()[-2], "[info] 卡死");
  EXPECT_EQ(log_.Lines().back(), "[info] 卡死后的随机值" + std::to_string(picked.front()));
  // And it goes: no second spell while it walks.
  for (int i = 0; i < 5 * 60; ++i) {
    // Five seconds is longer than the 4 of JamTime, so an opponent that failed to set off would be
    // reported a second time within this loop.
    enemy->AIJamming();
    engine_.Frame();
  }
  // Two lines belong to the one spell: 卡死 itself and the pick whose text begins with it.
  EXPECT_EQ(log_.Matching("卡死").size(), 2u);
  EXPECT_GT(glm::distance(PosOf(*enemy), kSpawn), 3);
}

TEST_F(EnemyTest, ATargetSlightlyOffTheMeshIsFoundOnItsOwnFloor) {
  const auto enemy = MakeEnemy();
  std::vector<Vec3> targets;
  // Each waypoint is shifted sideways on both axes and raised by 0.4, so the agent has to find the
  // nearby mesh itself instead of being handed a point on it.
  for (int i = 0; i < 15; ++i) targets.push_back(Waypoint(i) + Vec3(0.6f, 0.4f, -0.6f));
  // Beside the stair openings, over and under the flights.
  targets.insert(targets.end(), {{-2.2f, 4.75f, -8.0f}, {-2.2f, 0, -8.0f}, {-0.8f, 9.3f, -8.0f}, {-0.8f, 4.75f, -8.0f}});
  for (const Vec3& target : targets) {
    SCOPED_TRACE(::testing::PrintToString(target.x) + ", " + ::testing::PrintToString(target.y) + ", " +
                 ::testing::PrintToString(target.z));
    ASSERT_TRUE(enemy->Agent->SetDestination(target));
    // The limits 2 and 7 lie between the floor heights 0, 4.75 and 9.3, so a raised target still
    // maps to its own floor: 4.75 + 0.4 = 5.15 gives 4.75. A target snapped to the wrong floor
    // would miss by more than 4, well outside the 0.3 allowed.
    const float floor = target.y < 2 ? 0 : target.y < 7 ? 4.75f : 9.3f;
    EXPECT_NEAR(enemy->Agent->destination().y, floor, 0.3f);
    EXPECT_EQ(enemy->Agent->pathStatus(), NavPathStatus::Complete);
  }
}

// The doors of the house by name, shut.
class DoorTest : public EnemyTest {
 protected:
  // The base constructor has already loaded the house, so its doors can be found here.
  DoorTest() {
    for (const auto& door : engine_.world().FindAllWithTag("Door")) doors_.push_back(door);
  }
  // An opponent standing `distance` in front of `door`'s hinge, on its floor.
  std::unique_ptr<AI1> EnemyBeside(Node& door, float distance) {
    // The door's own position serves as the hinge. With a distance of 1.5 the opponent is placed
    // sqrt(0.7 * 0.7 + 1.5 * 1.5), about 1.66, from it, which is inside the OpenDoorDis of 4.
    const Vec3 hinge = door.transform().position();
    auto enemy = MakeEnemy(hinge + Vec3(0.7f, 0, distance));
    return enemy;
  }
  std::vector<Handle<Node>> doors_;
};

TEST_F(DoorTest, AShutDoorInReachIsClaimedAndRenamedOpen) {
  struct Case {
    std::string name;
    float eulerY;
    std::string after;
  };
  // A door turned by at most 10 degrees counts as shut. Claiming it removes each "Close" from the
  // name and appends "Open", even to a name that already ends so. At 10.5 or 359 degrees the door
  // is left alone; 359 is not treated as one degree short of shut.
  const Case cases[] = {
      {"Door1", 0, "Door1Open"},
      {"Door1Close", 0, "Door1Open"},
      {"CloseDoor1Close", 5, "Door1Open"},
      {"Door1Open", 10, "Door1OpenOpen"},
      {"Door1", 10.5f, "Door1"},
      {"Door1Close", 359, "Door1Close"},
  };
  ASSERT_FALSE(doors_.empty());
  Node& door = *doors_.front();
  const auto enemy = EnemyBeside(door, 1.5f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    door.SetName(c.name);
    door.transform().SetEulerAngles({0, c.eulerY, 0});
    // One opponent serves all the cases, so both latches are cleared by hand; otherwise the claim
    // of one case would carry over into the next.
    enemy->IsAddName = false;
    enemy->IsOpenDoor = false;
    // A swing speed of 0 claims the door without turning it, so the angle stays the one the case
    // has set.
    enemy->RangeControlDoor(0);
    EXPECT_EQ(door.name(), c.after);
    EXPECT_EQ(enemy->IsOpenDoor, c.after != c.name);
    if (enemy->IsOpenDoor) {
      EXPECT_EQ(enemy->Door_Inter, doors_.front());
    }
  }
}

TEST_F(DoorTest, OneFrameAdvancesTheSwingOncePerDoorAndTheDoorEndsOpen) {
  Node& door = *doors_.front();
  const auto enemy = EnemyBeside(door, 1.5f);
  enemy->RangeControlDoor(0.4f);
  ASSERT_TRUE(enemy->IsOpenDoor);
  // The swing timer advances once for each door in the list, not once a frame. With four doors a
  // frame would add 4 * 0.4 / 60, about 0.027, so changing the number of doors changes how fast a
  // door opens.
  EXPECT_NEAR(enemy->OpenDoorTime, static_cast<float>(doors_.size()) * kDt * 0.4f, 1e-5f);
  int frames = 1;
  while (enemy->IsOpenDoor && frames < 600) {
    engine_.Frame();
    enemy->RangeControlDoor(0.4f);
    ++frames;
  }
  // The swing is complete when the timer reaches about 1; the extra 0.1 leaves room for the last
  // step to overshoot. The frame count starts at 1 for the call made before the loop.
  EXPECT_LE(frames * kDt * 0.4f * static_cast<float>(doors_.size()), 1.1f);
  EXPECT_NEAR(door.transform().eulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(enemy->OpenDoorTime, 0);
  EXPECT_TRUE(shell::AudioManager::GetInstance(engine_)->SoundAudio->isPlaying()) << "the door sound";
}

TEST_F(DoorTest, AFartherDoorLaterInTheListClearsTheLatchSoTheNearDoorIsClaimedAgain) {
  Node& door = *doors_.front();
  const auto enemy = EnemyBeside(door, 1.5f);
  door.SetName("Front");
  enemy->RangeControlDoor(0.4f);
  EXPECT_EQ(door.name(), "FrontOpen");
  // The door must still count as shut after its first step, or the second claim below could not
  // happen.
  ASSERT_LE(door.transform().eulerAngles().y, 10);
  bool fartherLater = false;
  // Starts at 1 because the claimed door is at index 0, and a farther door resets IsAddName when
  // it is visited after that one. The assertion below confirms that the house provides such a
  // door.
  for (std::size_t i = 1; i < doors_.size(); ++i)
    fartherLater |= glm::distance(doors_[i]->transform().position(), PosOf(*enemy)) > 4;
  ASSERT_TRUE(fartherLater);
  EXPECT_FALSE(enemy->IsAddName);
  engine_.Frame();
  enemy->RangeControlDoor(0.4f);
  EXPECT_EQ(door.name(), "FrontOpenOpen");
}

TEST_F(EnemyTest, HidesOnceOnAWaypointAsOneOfTheTwelveProps) {
  const std::vector<std::string> names(match::kShapeShiftPropNames.begin(), match::kShapeShiftPropNames.end());
  const auto enemy = MakeEnemy();
  const std::size_t childrenBefore = enemy->Node->childCount();
  enemy->AIToHide(names);
  engine_.Frame();
  ASSERT_TRUE(enemy->IsGetTargetPos);
  EXPECT_FALSE(enemy->EnemyEntity->activeSelf());
  EXPECT_FALSE(enemy->Node->GetComponent<NavMeshAgent>());
  ASSERT_EQ(enemy->Node->childCount(), childrenBefore + 1);
  Node& prop = *enemy->Node->children().back();
  EXPECT_THAT(names, ::testing::Contains(prop.name()));
  const Vec3 euler = prop.transform().eulerAngles();
  EXPECT_NEAR(euler.x, 270, 1e-3f);
  // A zero angle may read as 0 or as just under 360. Adding 0.001 before the wrap brings both
  // close to zero: 359.9999 becomes 360.0009 and then 0.0009, within the 0.002 allowed.
  EXPECT_NEAR(std::fmod(euler.y + 1e-3f, 360.0f), 0, 2e-3f);
  EXPECT_NEAR(std::fmod(euler.z + 1e-3f, 360.0f), 0, 2e-3f);
  bool onAWaypoint = false;
  for (int i = 0; i < 15; ++i) onAWaypoint |= ApproxEqual(prop.transform().position(), Waypoint(i));
  EXPECT_TRUE(onAWaypoint) << "exactly on the waypoint";
  EXPECT_LT(glm::distance(PosOf(*enemy), prop.transform().position()), 0.1f) << "its Pos stays there";
  EXPECT_TRUE(enemy->CalPos->activeInHierarchy());

  enemy->AIToHide(names);
  Frames(30);
  EXPECT_EQ(enemy->Node->childCount(), childrenBefore + 1) << "later frames change nothing";
  EXPECT_THAT(log_.Matching("[error]"), IsEmpty());
}

TEST_F(EnemyTest, AHidingStepThatFailsFailsOnceAndIsNotRetriedEveryFrame) {
  const auto enemy = MakeEnemy();
  const std::size_t children = enemy->Node->childCount();
  EXPECT_THROW(enemy->AIToHide({"NoSuchProp"}), EngineError) << "the frame's boundary logs it";
  // The latch is set even though the step threw, which is why the second call below returns
  // quietly instead of throwing again.
  EXPECT_TRUE(enemy->IsGetTargetPos);
  EXPECT_NO_THROW(enemy->AIToHide({"NoSuchProp"}));
  EXPECT_EQ(enemy->Node->childCount(), children);
}

TEST_F(EnemyTest, EveryWaypointAndEveryPropCanBeTheHidingPlace) {
  const std::vector<std::string> names(match::kShapeShiftPropNames.begin(), match::kShapeShiftPropNames.end());
  std::set<std::string> props;
  std::set<int> places;
  // Places and props are drawn at random, so rounds repeat until all 12 props and 15 waypoints
  // have turned up, with 200 as the limit. If the draws are even, the chance of missing some
  // waypoint in 200 rounds is roughly 15 * (14/15)^200, or about 0.000015.
  for (int match = 0; match < 200 && (props.size() < 12 || places.size() < 15); ++match) {
    const auto enemy = MakeEnemy();
    enemy->AIToHide(names);
    Node& prop = *enemy->Node->children().back();
    props.insert(prop.name());
    for (int i = 0; i < 15; ++i)
      if (ApproxEqual(prop.transform().position(), Waypoint(i))) places.insert(i);
    // The node is removed before the next round, so opponents and their props do not pile up in
    // the scene.
    engine_.world().Destroy(enemy->Node.Get());
    engine_.Frame();
  }
  EXPECT_EQ(props.size(), 12u);
  EXPECT_EQ(places.size(), 15u);
}

TEST_F(EnemyTest, TheHintMarkerStandsOverThePosAndGoesFiveSecondsAfterTheFirstHint) {
  const auto enemy = MakeEnemy();
  enemy->AIToHide({"FirFloorCup1"});
  engine_.Frame();
  enemy->TipCallBack();
  ASSERT_TRUE(enemy->ArrowHead);
  const Handle<Node> first = enemy->ArrowHead;
  EXPECT_EQ(first->name(), "ArrowHead");
  EXPECT_EQ(first->parent(), &enemy->Node.Get());
  EXPECT_TRUE(ApproxEqual(first->transform().position(), PosOf(*enemy) + Vec3(0, 2.5f, 0)));
  EXPECT_TRUE(enemy->IsNeedTip);

  int frames = 0;
  Handle<Node> second;
  while (enemy->IsNeedTip && frames < 10 * 60) {
    // The second hint comes at 2 seconds. Were it to restart the count, the loop would end near 7
    // seconds instead of 5. From here on ArrowHead refers to the new marker, so the handle taken
    // earlier is the one way left to check the old one.
    if (frames == 120) {
      enemy->TipCallBack();
      second = enemy->ArrowHead;
    }
    enemy->TipTiming();
    engine_.Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * kDt, 5, 0.05f) << "the second hint does not restart the count";
  EXPECT_FALSE(second) << "the marker ArrowHead refers to goes";
  EXPECT_TRUE(first) << "the earlier one stays";
  EXPECT_EQ(enemy->TipTimer, 0);
}

TEST_F(EnemyTest, TheHintMarkerBeatsOnGameTimeAndTurnsItsFaceToTheCamera) {
  Node& eye = engine_.world().CreateNode("Eye");
  eye.AddComponent<Camera>().main = true;
  const auto enemy = MakeEnemy();
  enemy->AIToHide({"FirFloorCup1"});
  engine_.Frame();
  enemy->TipCallBack();
  ASSERT_TRUE(enemy->ArrowHead);
  const Vec3 placed = enemy->ArrowHead->transform().position();
  // The camera stands to the side and half a unit higher, so a sign that tilted towards it would
  // show up in the check of face.y below.
  eye.transform().SetPosition(placed + Vec3(4, 0.5f, -3));
  Node* sign = nullptr;
  for (Node* child : enemy->ArrowHead->children())
    if (child->name() == "Sign") sign = child;
  ASSERT_NE(sign, nullptr);

  // Both start outside the range from 1 to 1.3, so the first sample replaces them.
  float smallest = 10, largest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine_.Frame();
    smallest = std::min(smallest, sign->transform().localScale().x);
    largest = std::max(largest, sign->transform().localScale().x);
  }
  EXPECT_NEAR(smallest, 1, 0.02f);
  EXPECT_NEAR(largest, 1.3f, 0.02f) << "a second of game time holds a full beat";
  // Its flat face looks at the camera, turned about the vertical only; the root stays put.
  const Vec3 face = sign->transform().rotation() * Vec3(0, 0, 1);
  const Vec3 towards = eye.transform().position() - sign->transform().position();
  // The absolute value accepts either side of the flat sign. Height is dropped before normalizing,
  // so this compares the horizontal direction alone.
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(Vec2(face.x, face.z)), glm::normalize(Vec2(towards.x, towards.z)))), 1, 1e-3f);
  EXPECT_NEAR(face.y, 0, 1e-4f);
  EXPECT_TRUE(ApproxEqual(enemy->ArrowHead->transform().position(), placed));

  // A pause holds the beat where it is.
  engine_.time().SetTimeScale(0);
  // Read after the time scale is set to 0, so the exact comparison below covers paused frames and
  // no running one.
  const float held = sign->transform().localScale().x;
  Frames(20);
  EXPECT_EQ(sign->transform().localScale().x, held);
  engine_.time().SetTimeScale(1);
  EXPECT_THAT(log_.Matching("[error]"), IsEmpty());
}

}  // namespace
}  // namespace burrow::opponent::testing
