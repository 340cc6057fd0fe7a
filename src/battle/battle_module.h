// The match's hook: the battle scene's facade, the match's components and panel makers.
#pragma once

namespace burrow {
namespace app {
struct ModuleContext;
}
using app::ModuleContext;
}

namespace burrow::battle {

void InstallBattle(ModuleContext& context);

}  // namespace burrow::battle
