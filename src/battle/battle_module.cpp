#include "battle/battle_module.h"

#include "battle/battle_facade.h"
#include "battle/battle_script_commands.h"
#include "battle/builders.h"
#include "battle/roster.h"
#include "frontend/select_panels.h"
#include "platform/engine/engine.h"
#include "platform/engine/module_context.h"
#include "platform/prefs/prefs_store.h"
#include "progress/progress_services.h"

namespace burrow::battle {

std::vector<std::string> ChosenCharacterTemplates(Engine& engine) {
  CharPros rows{};
  FillMainCharPros(rows);
  std::vector<std::string> templates;
  for (const std::string& name : {frontend::SelectPanel::NorMC(engine), frontend::SelectPanel::AbNorMC(engine)})
    if (const auto type = ParseMainCharType(name))
      templates.push_back(std::string(kMainCharFolder) + rows.at(static_cast<std::size_t>(*type)).TemplateName);
  return templates;
}

void InstallBattle(ModuleContext& context) {
  // The loading hold reads the chosen character with the scene's own preloads: the select
  // scene's copy of it goes with that scene, before the battle's start builds it.
  Engine& engine = context.engine;
  engine.scenes().AddPreloadList("BattleScene", [&engine] { return ChosenCharacterTemplates(engine); });
  if (context.script) AddBattleScriptCommands(*context.script, context.engine);
  shell::RegisterSceneFacade(context.engine, "BattleScene", [&engine = context.engine]() -> shell::IFacade& {
    BattleFacade& facade = BattleFacade::GetInstance(engine);
    facade.Prefs = engine.TryService<PrefsStore>();
    facade.Difficulties = [&engine]() -> const progress::DifficultyTable& { return progress::Difficulties(engine); };
    return facade;
  });
}

}  // namespace burrow::battle
