#include "battle/battle_module.h"

#include "battle/battle_facade.h"
#include "battle/builders.h"
#include "battle/roster.h"
#include "frontend/select_panels.h"
#include "opponent/hint_marker_pulse.h"
#include "platform/engine/engine.h"
#include "platform/engine/module_context.h"

namespace burrow::battle {

std::vector<std::string> ChosenCharacterTemplates() {
  CharPros rows{};
  FillMainCharPros(rows);
  std::vector<std::string> templates;
  for (const std::string& name : {frontend::SelectPanel::NorMC(), frontend::SelectPanel::AbNorMC()})
    if (const auto type = ParseMainCharType(name))
      templates.push_back(std::string(kMainCharFolder) + rows.at(static_cast<std::size_t>(*type)).TemplateName);
  return templates;
}

void InstallBattle(ModuleContext& context) {
  context.engine.registry().Register<opponent::HintMarkerPulse>();
  // The loading hold reads the chosen character with the scene's own preloads: the select
  // scene's copy of it goes with that scene, before the battle's start builds it.
  context.engine.scenes().AddPreloadList("BattleScene", ChosenCharacterTemplates);
  shell::RegisterSceneFacade("BattleScene", []() -> shell::IFacade& { return BattleFacade::GetInstance(); });
}

}  // namespace burrow::battle
