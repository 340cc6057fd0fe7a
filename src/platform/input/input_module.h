// Plugs input into the game: the Input service, its frame step (the queue drained at the
// start of each frame) and the script commands that press fingers:
//   tap X Y · down F X Y · move F X Y · up F X Y · drag X0 Y0 X1 Y1 S · swipe X0 Y0 X1 Y1 [S]
// Positions are screen pixels, origin bottom-left, y up. Each command waits until the events
// it queued have reached the game, so the next command sees their effect.
#pragma once

namespace burrow {
struct ModuleContext;
class ScriptCommands;
}  // namespace burrow

namespace burrow {

class Engine;
class Input;

void InstallInput(ModuleContext& context);
// The script commands alone, for tests that drive their own runner.
void AddInputCommands(ScriptCommands& script, Engine& engine, Input& input);

}  // namespace burrow
