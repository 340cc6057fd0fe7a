// Stand-ins that keep the match library linking while its pieces land. Each owner deletes the
// definitions here as the real ones arrive in their own files; the file goes with the last one.
#include "opponent/i_enemy.h"
#include "player/door_buttons.h"
#include "player/fsm.h"
#include "player/i_main_char.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "shell/flow/scene_systems.h"

// The characters do nothing yet but exist: a match builds them and runs its steps on them.
namespace burrow::player {
IMainChar::IMainChar(std::string name, Handle<burrow::Node> node, float speed, Vec3 birPos)
    : IChar(std::move(name), std::move(node), speed, birPos) {}
IMainChar::~IMainChar() = default;
void OpenDoorPressed(panels::MainPanel&) { throw EngineError("the door buttons are not built yet"); }
void CloseDoorPressed(panels::MainPanel&) { throw EngineError("the door buttons are not built yet"); }
void IMainChar::GameWin() { throw EngineError("the player's win is not built yet"); }
void IMainChar::GameOver() { throw EngineError("the player's loss is not built yet"); }
void IMainChar::ResetDirect() {}
void IMainChar::AddFsmState() {}
void IMainChar::AddAniEvent() {}
void IMainChar::CameraFollow() {}
void IMainChar::Move() {}
void IMainChar::JudgeCameraThrough() {}
void IMainChar::CatchAI(const Handle<burrow::Node>&) {}
void IMainChar::ShootRayControlDoor(float) {}
void IMainChar::OpenDoorLogic(float) {}
void IMainChar::CloseDoorLogic(float) {}
void IMainChar::JudgeTrigger(const std::vector<Handle<burrow::Node>>&) {}
}  // namespace burrow::player

namespace burrow::opponent {
IEnemy::IEnemy(std::string name, Handle<burrow::Node> node, float speed, Vec3 birPos)
    : IChar(std::move(name), std::move(node), speed, birPos) {}
IEnemy::~IEnemy() = default;
void IEnemy::SetSteering(float, float, float, float) {}
void IEnemy::TransmitCallBack() {}
void IEnemy::AIToCatch_NotBecome(player::IMainChar&) {}
void IEnemy::AIToCatch_Becoming(player::IMainChar&, const std::vector<Handle<burrow::Node>>&) {}
void IEnemy::RangeControlDoor(float) {}
void IEnemy::GameOver(player::IMainChar&) {}
void IEnemy::TipTiming() {}
void IEnemy::AIToHide(const std::vector<std::string>&) {}
void IEnemy::OpenDoorLogic(float) {}
void IEnemy::CloseDoorLogic(float) {}
}  // namespace burrow::opponent
