#include "battle/battle_module.h"

#include "battle/battle_facade.h"
#include "platform/engine/module_context.h"

namespace burrow::battle {

void InstallBattle(ModuleContext& /*context*/) {
  shell::RegisterSceneFacade("BattleScene", []() -> shell::IFacade& { return BattleFacade::GetInstance(); });
}

}  // namespace burrow::battle
