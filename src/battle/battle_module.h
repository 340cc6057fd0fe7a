// The match's hook: the battle scene's facade, the match's components and panel makers.
#pragma once

#include <string>
#include <vector>

namespace burrow {
class Engine;
struct ModuleContext;
}

namespace burrow::battle {

void InstallBattle(ModuleContext& context);

// The templates of the characters the player chose, which the battle builds as it starts.
std::vector<std::string> ChosenCharacterTemplates(Engine& engine);

}  // namespace burrow::battle
