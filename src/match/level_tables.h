// The three tables of the house and the match texts: the opponent's waypoints, the props a
// character can turn into, and the HUD's tips. Filled in code at every match start, emptied
// at its end; between matches nothing reads them. Each lives in the running engine's state,
// so a new engine starts with them empty as a fresh process does.
#pragma once

#include "platform/engine/math.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace burrow::match {

// The props a character may turn into: the prop table's keys, the template names under
// "ShapeShiftObjects/", and the hiding opponent's choices, in this order.
inline constexpr std::array<std::string_view, 12> kShapeShiftPropNames = {
    "FirFloorCup1", "FirFloorCup2", "FirFloorTeaPot1", "FirFloorTeaPot2",
    "FirFloorVase1", "FirFloorVase2", "SecFloorGameHost", "SecFloorGamePad1",
    "SecFloorGamePad2", "SecFloorGameProject", "SecFloorStereo", "ThiFloorPillow",
};

class AIFindRandomPosMsg {
 public:
  static constexpr int kSlots = 30;
  // Slots filled by AddRandomPosMsgs; the opponent draws indices only below this.
  static constexpr int kFilledSlots = 15;
  using Slots = std::array<Vec3, kSlots>;

  // All zero until filled.
  static Slots& RandomPosMsgs();
  static void AddRandomPosMsgs();
  // Every slot back to (0, 0, 0).
  static void ClearRandomPosMsgs();
};

// How a copy of a prop sits: at local (0, HeightOffset, 0) under its owner, turned by
// Rotation (Euler degrees; local under the player, world for the hiding opponent).
struct SSOBirthMsg {
  float HeightOffset = 0;
  Vec3 Rotation{0, 0, 0};
};

class ShapeShiftObjectsBirthMsg {
 public:
  // Keyed by prop name, which is also the template name under "ShapeShiftObjects/".
  using Table = std::map<std::string, SSOBirthMsg, std::less<>>;
  static Table& SSOBirthMsgs();
  // Insert-or-replace: filling twice leaves the same twelve entries.
  static void AddSSOBirthMsgs();
};

class TipMainCharMsgs {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;
  static Table& TipMsgs();
  // Insert-or-replace of the five tips.
  static void AddTipMsgs();
  // The tip of `key`; a key that is not filled raises EngineError (a programming error:
  // only the five keys exist).
  static const std::string& TipMsg(std::string_view key);
};

}  // namespace burrow::match
