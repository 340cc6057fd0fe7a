#include "battle/battle_script_commands.h"

#include "platform/engine/script_commands.h"
#include "battle/battle_facade.h"
#include "battle/char_system.h"
#include "opponent/i_enemy.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics_world.h"
#include "player/i_main_char.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

namespace burrow::battle {

namespace {

using Outcome = ScriptCommands::Outcome;

constexpr const char* kUsage = "expected DIST (metres above 0)";
constexpr int kSides = 8;
constexpr float kSnapTolerance = 0.1f;  // how far the navmesh may move the spot
constexpr float kSightHeight = 0.5f;    // the line between the two, above the floor

// The one argument, a distance a float holds.
std::optional<float> Distance(const ScriptCommand& c) {
  const auto distance = c.args.size() == 1 ? ParseScriptNumber(c.args[0]) : std::nullopt;
  if (!distance || *distance <= 0 || *distance > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*distance);
}

Outcome FaceOpponent(Engine& engine, float distance) {
  const auto& chars = battle::BattleFacade::GetInstance().CharSystem;
  if (!chars || !chars->MainChar || !chars->Enemy) return {Outcome::Fail, "no match with an opponent"};
  player::IMainChar& mc = *chars->MainChar;
  const Vec3 target = chars->Enemy->CalPos->transform().position();
  const Vec3 from = mc.Node->transform().position() - target;
  const float start = std::atan2(from.x, from.z);
  const NavMesh& nav = engine.Service<NavMesh>();
  for (int side = 0; side < kSides; ++side) {
    const float angle = start + static_cast<float>(side) * 2 * std::numbers::pi_v<float> / kSides;
    const Vec3 out(std::sin(angle), 0, std::cos(angle));
    const Vec3 spot = target + out * distance;
    NavHit hit;
    if (!nav.SamplePosition(spot, kSnapTolerance + 0.5f, hit)) continue;
    if (glm::length(Vec2(hit.position.x - spot.x, hit.position.z - spot.z)) > kSnapTolerance) continue;
    if (std::abs(hit.position.y - target.y) > 0.5f) continue;
    const Vec3 eye = hit.position + Vec3(0, kSightHeight, 0);
    const Vec3 towards = target + Vec3(0, kSightHeight, 0) - eye;
    if (physics::PhysicsWorld::Current().Raycast(eye, towards, glm::length(towards))) continue;
    if (!mc.Agent->Warp(hit.position)) continue;
    const float yaw = glm::degrees(std::atan2(-out.x, -out.z));
    mc.Node->transform().SetEulerAngles(Vec3(0, yaw, 0));
    return {};
  }
  return {Outcome::Fail, "no free side of the opponent at that distance"};
}

}  // namespace

void AddBattleScriptCommands(ScriptCommands& script, Engine& engine) {
  script.AddCommand(
      "face-opponent",
      [&engine](const ScriptCommand& c, bool) -> Outcome {
        const auto distance = Distance(c);
        return distance ? FaceOpponent(engine, *distance) : Outcome{Outcome::Fail, kUsage};
      },
      [](const ScriptCommand& c) -> std::optional<std::string> {
        if (Distance(c)) return std::nullopt;
        return kUsage;
      });
}

}  // namespace burrow::battle
