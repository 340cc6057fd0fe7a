// The running game's progress services: the difficulty table from content and the records,
// each made on first use from the engine's resources and preferences store.
#pragma once

#include "progress/difficulty.h"
#include "progress/match_records.h"

namespace burrow::progress {

// "Tuning/Difficulty.json" under the content root, read once; a missing or bad file is an
// error line and a table that leaves every level as 普通.
const DifficultyTable& Difficulties();
MatchRecords& Records();

}  // namespace burrow::progress
