/*
 * Takes three static level tables (waypoint slots, prop birth entries and tips) from empty through
 * filled to cleared. The Add calls write state that the accessors read afterwards, so each test
 * has to fill what it goes on to read. Cleared waypoint slots go back to zero vectors, whereas the
 * other two tables go back to having no entries.
 */
#include "match/level_tables.h"

#include "platform/engine/engine.h"
#include "platform/engine/error.h"

#include <gtest/gtest.h>

namespace burrow::match {
namespace {

// The tables live in the engine's state: each test's engine starts them as a fresh process.
class LevelTablesTest : public ::testing::Test {
 protected:
  Engine engine_{EngineConfig{BURROW_CONTENT_DIR, 1.0 / 60.0, 1}};
};

TEST_F(LevelTablesTest, StartEmptyAndFillWithTheHouse) {
  for (const Vec3& slot : AIFindRandomPosMsg::RandomPosMsgs()) EXPECT_EQ(slot, Vec3(0, 0, 0));
  EXPECT_TRUE(ShapeShiftObjectsBirthMsg::SSOBirthMsgs().empty());
  EXPECT_TRUE(TipMainCharMsgs::TipMsgs().empty());

  AIFindRandomPosMsg::AddRandomPosMsgs();
  const auto& slots = AIFindRandomPosMsg::RandomPosMsgs();
  EXPECT_EQ(slots[0], Vec3(4, 0, -9));
  EXPECT_EQ(slots[3], Vec3(12, 4.75f, -6));
  EXPECT_EQ(slots[6], Vec3(11, 9.3f, -4));
  EXPECT_EQ(slots[14], Vec3(12, 0, -1.5f));
  // Only the first fifteen are waypoints; every one is on a walkable floor.
  for (int i = 0; i < AIFindRandomPosMsg::kFilledSlots; ++i)
    EXPECT_TRUE(slots[i].y == 0 || slots[i].y == 4.75f || slots[i].y == 9.3f) << i;
  // Slots past the filled range stay at the zero vector, so an index taken from the whole of
  // kSlots can yield the origin instead of a waypoint.
  for (int i = AIFindRandomPosMsg::kFilledSlots; i < AIFindRandomPosMsg::kSlots; ++i) EXPECT_EQ(slots[i], Vec3(0, 0, 0));
}

TEST_F(LevelTablesTest, FillingTwiceKeepsTwelvePropsAndFiveTips) {
  // The second pass must replace entries, not append them: the counts stay at 12 and 5, where
  // appending would give 24 and 10.
  for (int pass = 0; pass < 2; ++pass) {
    ShapeShiftObjectsBirthMsg::AddSSOBirthMsgs();
    TipMainCharMsgs::AddTipMsgs();
  }
  const auto& props = ShapeShiftObjectsBirthMsg::SSOBirthMsgs();
  ASSERT_EQ(props.size(), 12u);
  for (const std::string_view name : kShapeShiftPropNames) {
    const auto entry = props.find(name);
    // Fatal on a miss, because the lines below dereference the iterator.
    ASSERT_NE(entry, props.end()) << name;
    EXPECT_EQ(entry->second.HeightOffset, 0);
    EXPECT_EQ(entry->second.Rotation, Vec3(-90, 0, 0));
  }
  EXPECT_EQ(TipMainCharMsgs::TipMsgs().size(), 5u);
}

TEST_F(LevelTablesTest, TipsCarryTheirMarkupAndFullWidthMarks) {
  TipMainCharMsgs::AddTipMsgs();
  // The whole string has to match, so ASCII commas next to full-width exclamation marks, and the
  // exact nesting of the tags, are part of what is pinned.
  EXPECT_EQ(TipMainCharMsgs::TipMsg("AIStartDodge"),
            "你需要等待<size=30><color=#7B68EE>5秒</color></size>时间,然后去寻找<size=30><color=#7B68EE>AI藏身的位置"
            "</color></size>,加油！！！");
  EXPECT_EQ(TipMainCharMsgs::TipMsg("StartDodge"),
            "你有<size=30><color=#7B68EE>20秒</color></size>时间去躲藏,可以找物品<size=30><color=#7B68EE>变身</color>"
            "</size>,尽可能躲避AI的抓捕");
  EXPECT_EQ(TipMainCharMsgs::TipMsg("StartBecome"), "<size=30><color=#7B68EE>开启变身</color></size>状态");
  EXPECT_EQ(TipMainCharMsgs::TipMsg("RecoverBecome"), "<size=30><color=#7B68EE>解除变身</color></size>状态");
  EXPECT_EQ(TipMainCharMsgs::TipMsg("LightTip"), "寻找发光的<size=30><color=#DB7093>红色箭头</color></size>(时间有限)");
  // An unknown key fails the step that asks, not the process.
  EXPECT_THROW(TipMainCharMsgs::TipMsg("Nonsense"), EngineError);
}

TEST_F(LevelTablesTest, ClearedTablesReadAsNew) {
  AIFindRandomPosMsg::AddRandomPosMsgs();
  ShapeShiftObjectsBirthMsg::AddSSOBirthMsgs();
  TipMainCharMsgs::AddTipMsgs();

  AIFindRandomPosMsg::ClearRandomPosMsgs();
  // These two accessors hand out the live table by mutable reference, so clearing through them
  // empties the state itself.
  ShapeShiftObjectsBirthMsg::SSOBirthMsgs().clear();
  TipMainCharMsgs::TipMsgs().clear();
  for (const Vec3& slot : AIFindRandomPosMsg::RandomPosMsgs()) EXPECT_EQ(slot, Vec3(0, 0, 0));
  EXPECT_TRUE(ShapeShiftObjectsBirthMsg::SSOBirthMsgs().empty());
  // This key resolves after a fill, so the throw shows that the lookup reads the current table.
  EXPECT_THROW(TipMainCharMsgs::TipMsg("LightTip"), EngineError);
}

}  // namespace
}  // namespace burrow::match
