/*
 * Loads the difficulty table on first use and serves the engine's copy afterwards.
 */
#include "progress/progress_services.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

#include <memory>

namespace burrow::progress {

const DifficultyTable& Difficulties(Engine& engine) {
  if (const DifficultyTable* table = engine.TryService<DifficultyTable>()) return *table;
  DifficultyTable table;
  if (const std::optional<std::string> text = engine.resources().ReadText("Tuning/Difficulty", ".json"))
    table = DifficultyTable::Parse("Tuning/Difficulty.json", *text);
  else
    log::Error("Tuning/Difficulty.json cannot be read; every level plays as 普通");
  // The default table is registered too, so a file that cannot be read is tried once per engine,
  // not at each call.
  return engine.AddService(std::make_shared<DifficultyTable>(table));
}

}  // namespace burrow::progress
