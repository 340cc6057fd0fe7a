// The computer opponent: a character on a navigation agent that seeks the player (Hide mode) or
// hides as a prop (Catch mode).
//
// Its record is the character's plus the rule classes it is made of (waypoint patrol, stuck
// detection, door claim, alarms, prop inspection, hint marker); each carries its members under
// the names the game uses, so `enemy.tempRandomValue` or `enemy.JamTimer` read as one record.
// The rules need no engine and are tested alone; this class adapts them to the opponent's
// node, agent, animator and the house.
#pragma once

#include "match/match_offers.h"
#include "opponent/door_claim.h"
#include "opponent/hint_marker_clock.h"
#include "opponent/prop_inspection.h"
#include "opponent/ring_down_alarms.h"
#include "opponent/stuck_detector.h"
#include "opponent/waypoint_patrol.h"
#include "platform/engine/math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace burrow::opponent {

class IEnemy : public match::IChar,
               public WaypointPatrol,
               public StuckDetector,
               public DoorClaim,
               public RingDownAlarms,
               public PropInspection,
               public HintMarkerClock {
 public:
  // Takes the doors of the scene once; finds the body "Entity" (an error line when the
  // template lacks exactly one).
  IEnemy(std::string name, Handle<burrow::Node> node, float speed, Vec3 birPos);
  ~IEnemy() override;

  void SetSteering(float speed, float angularSpeed, float accelerate, float stopDis);
  // As it enters a Hide match: its speed, sight and alarms as the match's level has them.
  void SeekAtLevel();
  // Registers this opponent's hint with the HUD unless another already is.
  void TransmitCallBack();

  // Patrol and stuck detection.
  void ToTargetPos();
  void AIJamming();
  // Doors: claims a shut door in reach and advances the opening swing once per door listed.
  void RangeControlDoor(float doorSpeed);
  void OpenDoorLogic(float doorSpeed) override;
  void CloseDoorLogic(float doorSpeed) override;
  static bool IsLocateTriggerArea_Sphere(const burrow::Node& user, const burrow::Node& otherObj, float height,
                                         float radius);

  // Seeking (Hide mode), in the order one frame runs them.
  void AIToCatch_NotBecome(match::IPlayerChar& mc);
  void AIToCatch_Becoming(match::IPlayerChar& mc, const std::vector<Handle<burrow::Node>>& shapeShifting);
  void GameOver(match::IPlayerChar& mc);
  // Their steps.
  void AutoRingDown(match::IPlayerChar& mc);
  void NotMoveRingDown(match::IPlayerChar& mc);
  void AIToCatch_Normal(match::IPlayerChar& mc);
  void EnterAIRange_NotBecome(match::IPlayerChar& mc);
  void NotEnterAIRange();
  void EnterAIRange_Becoming(match::IPlayerChar& mc, const std::vector<Handle<burrow::Node>>& shapeShifting);
  void AIToFindShiftObj();
  void TriggerMainChar(match::IPlayerChar& mc);

  // Hiding (Catch mode).
  void TipTiming();
  void AIToHide(const std::vector<std::string>& ssoNames);
  void TipCallBack();

  // The end's moments, which change nothing of the match. Caught as a prop: the prop bursts
  // back into the body (a puff and its sound, node "CatchBurst"), which hops and spins.
  void BurstFromProp();
  // The seeker's grab: its body turns to `whom` and lunges.
  void Grab(const Handle<burrow::Node>& whom);

  Handle<burrow::Node> EnemyEntity;  // "Entity": the body, hidden while it is a prop
  std::vector<Handle<burrow::Node>> Doors;
  bool IsCatch = false;
  bool IsAddTimer = false;
  float TriggerDis_XZ = 20;  // a full 3D distance, despite the name
  float TriggerDis_Y = 5;
  bool IsRandomPos = true;
  bool IsGetTargetPos = false;
  Handle<burrow::Node> ArrowHead;
  Handle<burrow::Node> HiddenProp;  // the prop it hides as in a Catch match

 private:
  Vec3 Position() const;
  // The match's waypoint of that index.
  const Vec3& Waypoint(int index) const;
  static Vec3 PositionOf(const match::IPlayerChar& mc);
  bool PlayerInRange(const match::IPlayerChar& mc) const;
  // A fresh waypoint (never the current one), logged as `text` followed by its index.
  void PickFreshWaypoint(std::string_view text);
  void SetStartIndex(int value);
  void Head(const Vec3& target);

  // Dies with the opponent: the HUD's hint handler holds it weakly.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class AI1 : public IEnemy {
 public:
  using IEnemy::IEnemy;
};

class AI2 : public IEnemy {
 public:
  using IEnemy::IEnemy;
};

}  // namespace burrow::opponent
