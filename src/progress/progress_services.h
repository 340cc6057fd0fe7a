// The difficulty table of a running game, read once from its content ("Tuning/Difficulty.json")
// and kept as an engine service; a missing or bad file is an error line and a table that
// leaves every level as 普通.
#pragma once

#include "progress/difficulty.h"

namespace burrow {
class Engine;
}

namespace burrow::progress {

const DifficultyTable& Difficulties(Engine& engine);

}  // namespace burrow::progress
