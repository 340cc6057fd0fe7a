// The match's hook: the battle scene's facade, the match's components and panel makers.
#pragma once

namespace burrow {
struct ModuleContext;
}

namespace burrow::battle {

void InstallBattle(ModuleContext& context);

}  // namespace burrow::battle
