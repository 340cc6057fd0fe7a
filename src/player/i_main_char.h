// The rabbit the player steers: camera, state machine, movement, the catch test and the two
// operations that end a match. Doors and shape-shifting add their steps in their own files.
#pragma once

#include "match/match_offers.h"
#include "match/match_outcome.h"
#include "platform/engine/math.h"

#include <memory>
#include <string>
#include <vector>

namespace burrow {
class Animator;
}

namespace burrow::player {

class FsmManager;

class IMainChar : public match::IPlayerChar {
 public:
  IMainChar(std::string name, Handle<burrow::Node> node, float speed, Vec3 birPos);
  ~IMainChar() override;

  void ResetDirect();
  void AddFsmState();
  void AddAniEvent();
  // Adds the event to the first clip of that name in the animator's controller (none: nothing).
  static void AddAnimationEvent(burrow::Animator& animator, const std::string& clipName,
                                const std::string& eventFunctionName, float time);
  void CameraFollow();
  void Move();
  void JudgeCameraThrough();
  void CatchAI(const Handle<burrow::Node>& enemyPos);
  // A match ends once: the first of the two stands, a later call only logs that it came late.
  void GameWin();
  void GameOver() override;
  // The end's moments, which change nothing of the match: the camera turns to show the rabbit
  // with `other`; the rabbit flinches from a seeker's grab.
  void FrameMoment(const Handle<burrow::Node>& other);
  void Flinch();
  // Doors.
  void ShootRayControlDoor(float doorSpeed);
  void OpenDoorLogic(float doorSpeed) override;
  void CloseDoorLogic(float doorSpeed) override;
  // Shape-shifting: the props in range.
  void JudgeTrigger(const std::vector<Handle<burrow::Node>>& props);

  player::FsmManager& P_FsmManager() const;

  Handle<burrow::Node> MainCharCamera;
  Vec3 RayStartPos{0, 0, 0};
  bool RayIsHit = false;
  float MaxFollowDis = 0;
  std::unique_ptr<player::FsmManager> FsmManager;
  std::string ShiftingObjName;
  int ShiftCount = 0;                 // shape-shift presses this match: odd ones turn into a prop
  Handle<burrow::Node> ShiftedObj;    // the prop copy made by the last turn
  Handle<burrow::Node> Heart;
  bool IsCatchAI = false;
  match::MatchOutcome Outcome;  // this match's result, settled by the first of GameWin and GameOver
};

}  // namespace burrow::player
