// The roster: who can play a match, and the property rows the builders make them from.
#pragma once

#include "platform/engine/math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace burrow::battle {

// The value is the row of the player table; the names are the select scene's characters.
enum class MainCharType : std::int32_t {
  Rabbit1, Rabbit2, Rabbit3, Rabbit4, Rabbit5,
  Rabbit_Ab1, Rabbit_Ab2, Rabbit_Ab3, Rabbit_Ab4, Rabbit_Ab5,
};

enum class EnemyType : std::int32_t { AI1, AI2, Max };

// "Rabbit3" -> Rabbit3; nothing for a name that is not a character's.
std::optional<MainCharType> ParseMainCharType(std::string_view name);

// One character kind.
struct CharPro {
  std::string Name;
  std::string TemplateName;  // relative to the builder's Path
  float Speed = 0;
  Vec3 BirPos{0, 0, 0};
  Vec3 BirRot{0, 0, 0};  // Euler degrees
};

}  // namespace burrow::battle
