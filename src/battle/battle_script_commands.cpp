/*
 * Adds four commands to the script runner that place the rabbit before its opponent or check what
 * a running match shows. Each command pairs a step with a check of its arguments, and where there
 * is an argument both parse it with the same helper, so they accept the same range. The steps
 * reach the characters through the battle facade on every call and keep no pointer between frames,
 * as in a Hide match the opponent is built only part-way through. A step answers with an empty
 * outcome when it passes, with Fail and a reason, or, in wait-grab, with Wait.
 */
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
#include "player/moment_camera.h"
#include "shell/panels/find_tool.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>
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
  // The range is tested on the double, before the cast: 1e39 is a valid double but lies above the
  // largest float, about 3.4e38, and is refused here.
  if (!distance || *distance <= 0 || *distance > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*distance);
}

Outcome FaceOpponent(Engine& engine, float distance) {
  const auto& chars = battle::BattleFacade::GetInstance(engine).CharSystem;
  if (!chars || !chars->MainChar || !chars->Enemy) return {Outcome::Fail, "no match with an opponent"};
  player::IMainChar& mc = *chars->MainChar;
  const Vec3 target = chars->Enemy->CalPos->transform().position();
  const Vec3 from = mc.Node->transform().position() - target;
  // Angles are measured around the opponent from the z axis, so side 0 is the direction the rabbit
  // already stands in. Each later side adds 360 / 8 = 45 degrees, which makes side 4 the opposite
  // one.
  const float start = std::atan2(from.x, from.z);
  const NavMesh& nav = engine.Service<NavMesh>();
  for (int side = 0; side < kSides; ++side) {
    const float angle = start + static_cast<float>(side) * 2 * std::numbers::pi_v<float> / kSides;
    const Vec3 out(std::sin(angle), 0, std::cos(angle));
    const Vec3 spot = target + out * distance;
    NavHit hit;
    // The search reaches 0.6 m so that it can find a floor somewhat above or below the spot, which
    // is set at the opponent's own height. The two tests after it narrow the result to 0.1 m
    // sideways and 0.5 m up or down.
    if (!nav.SamplePosition(spot, kSnapTolerance + 0.5f, hit)) continue;
    if (glm::length(Vec2(hit.position.x - spot.x, hit.position.z - spot.z)) > kSnapTolerance) continue;
    if (std::abs(hit.position.y - target.y) > 0.5f) continue;
    const Vec3 eye = hit.position + Vec3(0, kSightHeight, 0);
    const Vec3 towards = target + Vec3(0, kSightHeight, 0) - eye;
    // The ray is as long as the gap between the two points, so a wall behind the opponent does not
    // rule the side out.
    if (physics::PhysicsWorld::Current().Raycast(eye, towards, glm::length(towards))) continue;
    // The warp comes after the other tests because it moves the rabbit: a side refused earlier
    // leaves it where it was. The turn follows only a warp that worked.
    if (!mc.Agent->Warp(hit.position)) continue;
    // The rabbit looks back along `out`: on the opponent's +z side `out` is (0, 0, 1), and the yaw
    // comes to half a turn, towards -z.
    const float yaw = glm::degrees(std::atan2(-out.x, -out.z));
    mc.Node->transform().SetEulerAngles(Vec3(0, yaw, 0));
    return {};
  }
  return {Outcome::Fail, "no free side of the opponent at that distance"};
}

// The one argument, a number in (0, max].
std::optional<float> Positive(const ScriptCommand& c, double max) {
  const auto value = c.args.size() == 1 ? ParseScriptNumber(c.args[0]) : std::nullopt;
  if (!value || *value <= 0 || *value > max) return std::nullopt;
  return static_cast<float>(*value);
}

// Null until both characters exist, which in a Hide match means until the seeker has entered. The
// pointer is borrowed from the facade, so take it anew in each call.
const CharSystem* Match(Engine& engine) {
  const auto& chars = battle::BattleFacade::GetInstance(engine).CharSystem;
  return chars && chars->MainChar && chars->Enemy ? chars.get() : nullptr;
}

// Both characters, head and feet, inside the player camera's view.
Outcome ExpectFramed(Engine& engine) {
  const CharSystem* chars = Match(engine);
  if (!chars) return {Outcome::Fail, "no match with an opponent"};
  const Handle<Node> camera = chars->MainChar->MainCharCamera;
  const Handle<player::MomentCamera> moment = camera ? camera->GetComponent<player::MomentCamera>() : nullptr;
  if (!moment) return {Outcome::Fail, "the camera frames no moment"};
  const Transform& eye = camera->transform();
  const player::CameraPose pose{eye.position(), eye.position() + eye.forward()};
  for (const Node* body : {&chars->MainChar->Node.Get(), &chars->Enemy->Node.Get()}) {
    const Vec3 feet = body->transform().position();
    // Points 0.1 m and 1.2 m above the node stand for feet and head. The first one out of view
    // ends the check, so the message names the player's body when both characters are out.
    for (const Vec3& point : {feet + Vec3(0, 0.1f, 0), feet + Vec3(0, 1.2f, 0)})
      if (!moment->Framing().Shows(pose, point, 0.05f))
        return {Outcome::Fail, fmt::format("\"{}\" is out of the camera's view", body->name())};
  }
  return {};
}

// The seeker's body looks at the rabbit, within `degrees`.
Outcome ExpectSeekerFacing(Engine& engine, float degrees) {
  const CharSystem* chars = Match(engine);
  if (!chars) return {Outcome::Fail, "no match with an opponent"};
  // The gaze is read from the "Armature" child, not from the opponent's own node, so a turn of the
  // skeleton alone counts too.
  const Handle<Node> skeleton = shell::FindTool::ToFindChild(*chars->Enemy->Node, "Armature");
  if (!skeleton) return {Outcome::Fail, "the seeker has no skeleton"};
  const Vec3 forward = skeleton->transform().forward();
  const Vec3 towards = chars->MainChar->Node->transform().position() - chars->Enemy->Node->transform().position();
  // The remainder folds the difference into half a turn either way. With the rabbit at 170 degrees
  // and the gaze at -170 the raw difference is 340, which becomes -20, so the seeker is 20 degrees
  // off. Height plays no part, as only x and z are used.
  const float off = std::abs(glm::degrees(std::remainder(std::atan2(towards.x, towards.z) - std::atan2(forward.x, forward.z),
                                                          2 * std::numbers::pi_v<float>)));
  if (off <= degrees) return {};
  return {Outcome::Fail, fmt::format("the seeker looks {:.0f} degrees away from the rabbit", off)};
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
  // Waits, up to SECONDS, for the frame after the seeker touched the rabbit.
  script.AddCommand(
      "wait-grab",
      [&engine, until = std::make_shared<double>(0.0)](const ScriptCommand& c, bool first) -> Outcome {
        // The deadline is set on the first call and must outlast it, hence the shared double: the
        // lambda is const and could not change a plain captured one. At unscaled time 12 an
        // argument of 5 gives 17. Unscaled time lets the wait run out even while the game is
        // frozen.
        if (first) *until = engine.time().unscaledTime() + *Positive(c, 600);
        const CharSystem* chars = Match(engine);
        // The catch is tested before the deadline, so a touch seen on the last call still passes.
        // A match without its opponent yet counts as waiting, not as a failure.
        if (chars && chars->Enemy->IsCatch) return {};
        if (engine.time().unscaledTime() >= *until) return {Outcome::Fail, "the seeker touched no one"};
        return {Outcome::Wait, {}};
      },
      [](const ScriptCommand& c) -> std::optional<std::string> {
        if (Positive(c, 600)) return std::nullopt;
        return std::string("expected seconds (above 0, up to 600)");
      });
  // The step dereferences Positive without a test, so it relies on the check beside it having
  // accepted the argument. 180 is the widest angle the facing test can yield.
  script.AddCommand(
      "expect-seeker-facing",
      [&engine](const ScriptCommand& c, bool) -> Outcome { return ExpectSeekerFacing(engine, *Positive(c, 180)); },
      [](const ScriptCommand& c) -> std::optional<std::string> {
        if (Positive(c, 180)) return std::nullopt;
        return std::string("expected degrees (above 0, up to 180)");
      });
  script.AddCommand(
      "expect-framed", [&engine](const ScriptCommand&, bool) -> Outcome { return ExpectFramed(engine); },
      [](const ScriptCommand& c) -> std::optional<std::string> {
        if (c.args.empty()) return std::nullopt;
        return std::string("takes no arguments");
      });
}

}  // namespace burrow::battle
