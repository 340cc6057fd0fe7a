#include "battle/battle_module.h"

#include "app/modules.h"
#include "battle/battle_facade.h"

namespace burrow::panels {
void RegisterSkeletonPanels();  // until the panels module registers its own makers
}

namespace burrow::battle {

void InstallBattle(ModuleContext& /*context*/) {
  panels::RegisterSkeletonPanels();
  shell::RegisterSceneFacade("BattleScene", []() -> shell::IFacade& { return BattleFacade::GetInstance(); });
}

}  // namespace burrow::battle
