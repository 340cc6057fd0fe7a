// Script commands for driving a match in automated runs:
//   face-opponent DIST   stands the rabbit DIST metres before the opponent's "Pos", facing it,
//                        on the first side (of eight, starting from the rabbit's own) where the
//                        navmesh holds it at that spot and nothing stands between the two.
// It fails, saying why, without a match, an opponent or such a side.
#pragma once

namespace burrow {
class Engine;
class ScriptCommands;
}  // namespace burrow

namespace burrow::battle {

void AddBattleScriptCommands(ScriptCommands& script, Engine& engine);

}  // namespace burrow::battle
