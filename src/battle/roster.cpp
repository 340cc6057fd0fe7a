/*
 * Holds the roster as parallel name and speed arrays, copies them into property rows for the
 * builders, and converts between enumeration values and names. The position in an array is the
 * enumeration value, so arrays and enumerations must keep the same order.
 */
#include "battle/roster.h"

namespace burrow::battle {
namespace {

// Everyone enters the house at the same door, with the template's own orientation.
constexpr Vec3 kSpawnPoint{7, 0, 20};

constexpr std::array<std::string_view, kMainCharTypeCount> kMainCharNames = {
    "Rabbit1", "Rabbit2", "Rabbit3", "Rabbit4", "Rabbit5",
    "Rabbit_Ab1", "Rabbit_Ab2", "Rabbit_Ab3", "Rabbit_Ab4", "Rabbit_Ab5",
};
// Matched to the names by position: Rabbit3 is index 2 and gets 3.7.
constexpr std::array<float, kMainCharTypeCount> kMainCharSpeeds = {3.3f, 3.5f, 3.7f, 3.6f, 3.3f,
                                                                    3.4f, 3.5f, 3.5f, 3.6f, 3.7f};

constexpr std::array<std::string_view, 2> kEnemyNames = {"AI1", "AI2"};
constexpr std::array<float, 2> kEnemySpeeds = {4.5f, 4.2f};

CharPro Row(std::string_view name, float speed) {
  // The name doubles as the template name.
  return CharPro{std::string(name), std::string(name), speed, kSpawnPoint, Vec3(0, 0, 0)};
}

}  // namespace

void FillMainCharPros(CharPros& rows) {
  for (int i = 0; i < kMainCharTypeCount; ++i) rows[i] = Row(kMainCharNames[i], kMainCharSpeeds[i]);
}

void FillEnemyPros(CharPros& rows) {
  // Touches rows 0 and 1 only; the others stay as the caller passed them.
  for (std::size_t i = 0; i < kEnemyNames.size(); ++i) rows[i] = Row(kEnemyNames[i], kEnemySpeeds[i]);
}

std::optional<MainCharType> ParseMainCharType(std::string_view name) {
  for (int i = 0; i < kMainCharTypeCount; ++i)
    if (kMainCharNames[i] == name) return static_cast<MainCharType>(i);
  return std::nullopt;
}

std::string_view MainCharTypeName(MainCharType type) {
  const auto index = static_cast<std::size_t>(type);
  // A negative value turns into a huge unsigned index, so this one comparison catches both ends of
  // the range.
  return index < kMainCharNames.size() ? kMainCharNames[index] : std::string_view("?");
}

std::string_view EnemyTypeName(EnemyType type) {
  const auto index = static_cast<std::size_t>(type);
  // EnemyType::Max is 2, the array's size, so it takes the fallback, as does any other value
  // outside the array.
  return index < kEnemyNames.size() ? kEnemyNames[index] : std::string_view("Max");
}

}  // namespace burrow::battle
