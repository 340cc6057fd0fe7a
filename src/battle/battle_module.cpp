#include "battle/battle_module.h"

#include "battle/battle_facade.h"
#include "opponent/hint_marker_pulse.h"
#include "platform/engine/engine.h"
#include "platform/engine/module_context.h"

namespace burrow::battle {

void InstallBattle(ModuleContext& context) {
  context.engine.registry().Register<opponent::HintMarkerPulse>();
  shell::RegisterSceneFacade("BattleScene", []() -> shell::IFacade& { return BattleFacade::GetInstance(); });
}

}  // namespace burrow::battle
