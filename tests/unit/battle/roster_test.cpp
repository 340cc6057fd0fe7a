/*
 * Checks the rows filled in for players and opponents, and the parsing of a name into a player
 * type. Rows are indexed by the enum's value, so the order of the enum and the order of the rows
 * have to change together.
 */
#include "battle/roster.h"

#include <gtest/gtest.h>

namespace burrow::battle {
namespace {

TEST(RosterTest, PlayerRowsNameTheirTemplateAndShareTheSpawnPoint) {
  CharPros rows;
  FillMainCharPros(rows);
  // Listed in enum order: index 5 is Rabbit_Ab1, hence the 3.4 checked again by name below.
  const float speeds[kMainCharTypeCount] = {3.3f, 3.5f, 3.7f, 3.6f, 3.3f, 3.4f, 3.5f, 3.5f, 3.6f, 3.7f};
  for (int i = 0; i < kMainCharTypeCount; ++i) {
    const CharPro& row = rows[i];
    EXPECT_EQ(row.Name, MainCharTypeName(static_cast<MainCharType>(i)));
    EXPECT_EQ(row.TemplateName, row.Name);
    EXPECT_FLOAT_EQ(row.Speed, speeds[i]) << row.Name;
    EXPECT_EQ(row.BirPos, Vec3(7, 0, 20));
    EXPECT_EQ(row.BirRot, Vec3(0, 0, 0));
  }
  EXPECT_EQ(rows[static_cast<int>(MainCharType::Rabbit_Ab1)].Name, "Rabbit_Ab1");
  EXPECT_FLOAT_EQ(rows[static_cast<int>(MainCharType::Rabbit_Ab1)].Speed, 3.4f);
}

TEST(RosterTest, OpponentFillsTwoRowsAndLeavesTheRestEmpty) {
  CharPros rows;
  FillEnemyPros(rows);
  EXPECT_EQ(rows[0].TemplateName, "AI1");
  EXPECT_FLOAT_EQ(rows[0].Speed, 4.5f);
  EXPECT_EQ(rows[1].TemplateName, "AI2");
  EXPECT_FLOAT_EQ(rows[1].Speed, 4.2f);
  EXPECT_EQ(rows[1].BirPos, Vec3(7, 0, 20));
  // EnemyType::Max is the first row without an opponent; from there on rows keep an empty name and
  // speed 0.
  for (int i = static_cast<int>(EnemyType::Max); i < kProRows; ++i) {
    EXPECT_TRUE(rows[i].Name.empty()) << i;
    EXPECT_EQ(rows[i].Speed, 0) << i;
  }
}

TEST(RosterTest, NamesParseExactlyToTheirRow) {
  EXPECT_EQ(ParseMainCharType("Rabbit1"), MainCharType::Rabbit1);
  EXPECT_EQ(ParseMainCharType("Rabbit_Ab5"), MainCharType::Rabbit_Ab5);
  EXPECT_EQ(static_cast<int>(*ParseMainCharType("Rabbit_Ab3")), 7);
  // Near misses: the select panels' "null" for no choice, wrong case, a number past the list, a
  // trailing space and an opponent's name.
  for (const char* bad : {"null", "", "rabbit1", "Rabbit6", "Rabbit_Ab1 ", "AI1"})
    EXPECT_FALSE(ParseMainCharType(bad).has_value()) << bad;
}

}  // namespace
}  // namespace burrow::battle
