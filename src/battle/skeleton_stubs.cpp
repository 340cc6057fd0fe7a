// Stand-ins that keep the match library linking while its pieces land. Each owner deletes the
// definitions here as the real ones arrive in their own files; the file goes with the last one.
#include "opponent/i_enemy.h"
#include "player/i_main_char.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "shell/flow/scene_systems.h"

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
