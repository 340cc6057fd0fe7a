/*
 * Holds the match's lookup tables in one struct owned by the running engine and fills them from
 * constants in code. The accessors hand out references to the live tables, so a change through one
 * is seen by later readers. A table's Add function has to run before its entries are read:
 * unfilled waypoints read as (0, 0, 0), and an unfilled tip raises an error.
 */
#include "match/level_tables.h"

#include "platform/engine/engine.h"
#include "platform/engine/error.h"

namespace burrow::match {
namespace {

struct LevelTablesState {
  AIFindRandomPosMsg::Slots randomPosMsgs{};
  ShapeShiftObjectsBirthMsg::Table ssoBirthMsgs;
  TipMainCharMsgs::Table tipMsgs;
};

// Looked up on each call rather than cached, so the tables are those of whichever engine is
// current.
LevelTablesState& Tables() { return Engine::Current().State<LevelTablesState>(); }

// Floor level on the house's three walkable heights (0, 4.75, 9.3), then the garden.
constexpr std::array<Vec3, AIFindRandomPosMsg::kFilledSlots> kWaypoints = {{
    {4, 0, -9}, {4, 0, -2}, {9, 0, -5.5f},
    {12, 4.75f, -6}, {0, 4.75f, -9}, {2.5f, 4.75f, -5},
    {11, 9.3f, -4}, {3, 9.3f, -9}, {8.5f, 9.3f, -9.5f},
    {-27, 0, -28}, {-20, 0, -2}, {-21, 0, 15}, {24, 0, -11}, {-20, 0, -20}, {12, 0, -1.5f},
}};

// The props are modelled lying down; every placement stands them up.
constexpr SSOBirthMsg kPropPose{0, Vec3(-90, 0, 0)};

}  // namespace

AIFindRandomPosMsg::Slots& AIFindRandomPosMsg::RandomPosMsgs() { return Tables().randomPosMsgs; }

void AIFindRandomPosMsg::AddRandomPosMsgs() {
  Slots& slots = RandomPosMsgs();
  // Writes indices 0 to 14 only; 15 to 29 keep what they held, which is zero after a clear.
  for (int i = 0; i < kFilledSlots; ++i) slots[i] = kWaypoints[i];
}

void AIFindRandomPosMsg::ClearRandomPosMsgs() { RandomPosMsgs().fill(Vec3(0, 0, 0)); }

ShapeShiftObjectsBirthMsg::Table& ShapeShiftObjectsBirthMsg::SSOBirthMsgs() { return Tables().ssoBirthMsgs; }

void ShapeShiftObjectsBirthMsg::AddSSOBirthMsgs() {
  Table& table = SSOBirthMsgs();
  // All twelve props share one pose: no height offset and -90 degrees about x.
  for (const std::string_view name : kShapeShiftPropNames) table.insert_or_assign(std::string(name), kPropPose);
}

TipMainCharMsgs::Table& TipMainCharMsgs::TipMsgs() { return Tables().tipMsgs; }

void TipMainCharMsgs::AddTipMsgs() {
  Table& table = TipMsgs();
  // The seconds named in the tips are plain text, so they do not follow a changed timing by
  // themselves.
  table.insert_or_assign("StartDodge",
                         "你有<size=30><color=#7B68EE>20秒</color></size>时间去躲藏,可以找物品"
                         "<size=30><color=#7B68EE>变身</color></size>,尽可能躲避AI的抓捕");
  table.insert_or_assign("StartBecome", "<size=30><color=#7B68EE>开启变身</color></size>状态");
  table.insert_or_assign("RecoverBecome", "<size=30><color=#7B68EE>解除变身</color></size>状态");
  table.insert_or_assign("AIStartDodge",
                         "你需要等待<size=30><color=#7B68EE>5秒</color></size>时间,然后去寻找"
                         "<size=30><color=#7B68EE>AI藏身的位置</color></size>,加油！！！");
  table.insert_or_assign("LightTip", "寻找发光的<size=30><color=#DB7093>红色箭头</color></size>(时间有限)");
}

const std::string& TipMainCharMsgs::TipMsg(std::string_view key) {
  // The map's transparent comparator lets find take the view without building a string.
  const Table& table = TipMsgs();
  const auto found = table.find(key);
  if (found == table.end()) throw EngineError("no tip \"" + std::string(key) + "\"");
  return found->second;
}

}  // namespace burrow::match
