#include "battle/battle_module.h"

#include "app/modules.h"
#include "battle/battle_facade.h"

namespace burrow::battle {

void InstallBattle(ModuleContext& /*context*/) {
  shell::RegisterSceneFacade("BattleScene", []() -> shell::IFacade& { return BattleFacade::GetInstance(); });
}

}  // namespace burrow::battle
