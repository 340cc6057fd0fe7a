// The computer opponent: a character on a navigation agent that seeks the player (Hide mode) or
// hides as a prop (Catch mode).
#pragma once

#include "battle/i_char.h"
#include "platform/engine/math.h"

#include <string>
#include <vector>

namespace burrow::player {
class IMainChar;
}

namespace burrow::opponent {

class IEnemy : public battle::IChar {
 public:
  IEnemy(std::string name, Handle<burrow::Node> node, float speed, Vec3 birPos);
  ~IEnemy() override;

  void SetSteering(float speed, float angularSpeed, float accelerate, float stopDis);
  void TransmitCallBack();
  // Seeking (Hide mode).
  void AIToCatch_NotBecome(player::IMainChar& mc);
  void AIToCatch_Becoming(player::IMainChar& mc, const std::vector<Handle<burrow::Node>>& props);
  void RangeControlDoor(float doorSpeed);
  void GameOver(player::IMainChar& mc);
  // Hiding (Catch mode).
  void TipTiming();
  void AIToHide(const std::vector<std::string>& names);
  void TipCallBack();

  void OpenDoorLogic(float doorSpeed) override;
  void CloseDoorLogic(float doorSpeed) override;

  Handle<burrow::Node> EnemyEntity;  // "Entity": the body, hidden while it is a prop
  bool IsCatch = false;
  bool IsGetTargetPos = false;
  bool IsNeedTip = false;
  Handle<burrow::Node> ArrowHead;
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
