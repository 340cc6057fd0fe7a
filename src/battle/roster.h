// The roster of a match: which rabbits the player may be and which opponents exist, and the
// property row each builder reads to make one (template, speed, spawn pose). The enumeration
// value is the row index; the player's names are also the selection screen's node names.
#pragma once

#include "platform/engine/math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace burrow::battle {

enum class MainCharType : std::int32_t {
  Rabbit1 = 0, Rabbit2, Rabbit3, Rabbit4, Rabbit5,
  Rabbit_Ab1, Rabbit_Ab2, Rabbit_Ab3, Rabbit_Ab4, Rabbit_Ab5,
};
inline constexpr int kMainCharTypeCount = 10;

enum class EnemyType : std::int32_t { AI1 = 0, AI2 = 1, Max = 2 };

// One character kind. Rows a builder leaves unfilled stay empty: no name, zero numbers.
struct CharPro {
  std::string Name;
  std::string TemplateName;
  float Speed = 0;
  Vec3 BirPos{0, 0, 0};
  Vec3 BirRot{0, 0, 0};
};

// Both builders hold ten rows; the opponent fills only its first two.
inline constexpr int kProRows = 10;
using CharPros = std::array<CharPro, kProRows>;

void FillMainCharPros(CharPros& rows);
void FillEnemyPros(CharPros& rows);

// The enumeration value of a roster name, exact and case-sensitive ("Rabbit_Ab2").
std::optional<MainCharType> ParseMainCharType(std::string_view name);
std::string_view MainCharTypeName(MainCharType type);
std::string_view EnemyTypeName(EnemyType type);

}  // namespace burrow::battle
