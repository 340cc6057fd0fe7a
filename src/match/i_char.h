// Every character of a match, the player's rabbit and the opponent: a plain object that wraps the
// character's node and keeps the parts of it the rules need.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/node.h"

#include <string>

namespace burrow {
class Animator;
class NavMeshAgent;
}  // namespace burrow

namespace burrow::match {

class MatchState;

class IChar {
 public:
  // Finds "Pos", "FollowPoint" and "RayPoint" among the node's active descendants; a template
  // without exactly one of each cannot be a character (EngineError).
  IChar(std::string name, Handle<burrow::Node> node, float speed, Vec3 birPos);
  virtual ~IChar() = default;
  IChar(const IChar&) = delete;
  IChar& operator=(const IChar&) = delete;

  // Advance a door swing by one frame.
  virtual void OpenDoorLogic(float doorSpeed) = 0;
  virtual void CloseDoorLogic(float doorSpeed) = 0;

  // Whether `otherObj` lies in the box of the given size in front of `user`.
  static bool IsLocateTriggerArea_Rec(const burrow::Node& user, const burrow::Node& otherObj, float length,
                                      float width, float height, float dropHeight);

  Handle<burrow::Node> P_Node() const { return Node; }
  Handle<burrow::Node> P_CalPos() const { return CalPos; }

  // The match this character plays in; the battle sets it as it builds the character.
  MatchState& match() const;

  MatchState* Match = nullptr;
  std::string Name;
  Handle<burrow::Node> Node;
  float Speed = 0;
  Vec3 BirPos{0, 0, 0};
  Handle<burrow::Animator> Animator;
  Handle<NavMeshAgent> Agent;
  Handle<burrow::Node> CalPos;       // "Pos": the reference point of every distance test
  Handle<burrow::Node> FollowPoint;  // the camera's target (player)
  Handle<burrow::Node> RayPoint;     // origin of the door ray (player)
  Handle<burrow::Node> Door_Inter;   // the door being swung
  bool IsOpenDoor = false;
  bool IsCloseDoor = false;
  float OpenDoorTime = 0;
  float CloseDoorTime = 0;
};

}  // namespace burrow::match
