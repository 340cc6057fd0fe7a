// The choices of the selection screens, carried into the battle by the engine's statics on
// the three panel classes (GameModePanel, CharTypePanel, SelectPanel). Nothing of them is
// persisted: a new engine starts with NotSelect, Sunny, NotSelect and "null" names.
#pragma once

#include <cstdint>

namespace burrow::frontend {

enum class GameModeType : std::int32_t { NotSelect = 0, Catch = 1, Hide = 2 };
enum class WeatherType : std::int32_t { Sunny = 0, Rainy = 1, Snow = 2 };
enum class SelectCharType : std::int32_t { NotSelect = 0, Normal = 1, AbNormal = 2 };

}  // namespace burrow::frontend
