/*
 * Binds a character to its node: construction looks up the animator, the navigation agent and the
 * three named child points once, and later code works through the stored handles. Failures surface
 * as EngineError, at construction for a missing part and on access for a missing match.
 */
#include "match/i_char.h"

#include "match/match_state.h"
#include "match/trigger_box.h"
#include "platform/anim/animator.h"
#include "platform/engine/error.h"
#include "platform/nav/nav.h"
#include "shell/panels/find_tool.h"

namespace burrow::match {
namespace {

// A character's reference points must exist once each; the search has logged why not.
Handle<burrow::Node> RequiredPart(burrow::Node& node, std::string_view part) {
  Handle<burrow::Node> found = shell::FindTool::ToFindChild(node, part);
  if (!found) throw EngineError("\"" + node.name() + "\" cannot be a character: no single \"" + std::string(part) + "\"");
  return found;
}

}  // namespace

IChar::IChar(std::string name, Handle<burrow::Node> node, float speed, Vec3 birPos)
    : Name(std::move(name)), Node(std::move(node)), Speed(speed), BirPos(birPos) {
  // The parameter was moved into the member above, so the lookups go through the member.
  burrow::Node& own = Node.Get();
  Animator = own.GetComponent<burrow::Animator>();
  Agent = own.GetComponent<NavMeshAgent>();
  // These three throw when not found; the components above are stored without a check.
  CalPos = RequiredPart(own, "Pos");
  FollowPoint = RequiredPart(own, "FollowPoint");
  RayPoint = RequiredPart(own, "RayPoint");
  OpenDoorTime = 0;
  CloseDoorTime = 0;
}

bool IChar::IsLocateTriggerArea_Rec(const burrow::Node& user, const burrow::Node& otherObj, float length, float width,
                                    float height, float dropHeight) {
  // Only the position of `otherObj` is tested, not its extent.
  return IsInTriggerBox(user.transform().position(), user.transform().rotation(), otherObj.transform().position(),
                        TriggerBox{length, width, height, dropHeight});
}

MatchState& IChar::match() const {
  if (!Match) throw EngineError("\"" + Name + "\" plays in no match");
  return *Match;
}

}  // namespace burrow::match
