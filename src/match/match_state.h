// One match's state: made by the battle when a match starts, handed to everything it builds
// and gone with the match, so nothing of one match reaches the next. It holds the values the
// characters and the HUD share (the movement input, the shape-shift flag, the countdown's and
// the hint's handlers) under the names the game uses, and the sides' offers to one another.
#pragma once

#include "match/level_tables.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "progress/difficulty.h"

#include <functional>

namespace burrow {
class Node;
class PrefsStore;
}

namespace burrow::match {

class IChar;
class IHud;
class IPlayerChar;
class IPlayerControls;

class MatchState {
 public:
  // The player's movement input: the joystick's or the keys' direction (unit while steering,
  // zero at rest) and whether they steer. The rabbit walks by it; the seeker listens to it.
  Vec2& Direct() { return direct_; }
  bool& IsMove() { return isMove_; }
  // The player is shape-shifted.
  bool& IsBecoming() { return isBecoming_; }
  // What the end of the countdown means; set by the battle flow as the match starts.
  std::function<void()>& TimeOverCallBack() { return timeOverCallBack_; }
  // The hint button's press; set by the opponent when it is made.
  std::function<void()>& TipMsgCallBack() { return tipMsgCallBack_; }

  // The hint marker showing now (the newest), set by the opponent as it places one; empty
  // once it is gone. The HUD leads the player to it.
  Handle<Node> HintMarker;

  // The house's tables and the match's texts, filled as the match starts.
  AIFindRandomPosMsg Waypoints;
  ShapeShiftObjectsBirthMsg PropPoses;
  TipMainCharMsgs Tips;
  // The level the match plays at, set by the battle as it starts, with the table of what the
  // level changes (none at 普通). The few constants a level may change are read through
  // Tuned: at 普通 exactly as designed.
  progress::Difficulty Level = progress::Difficulty::Normal;
  const progress::DifficultyTable* Table = nullptr;
  float Tuned(progress::Tuned constant, float designed) const;
  // The preferences store the level is read from and the match's record and the guide's
  // "seen" go to; none in a match a test builds without one.
  PrefsStore* Prefs = nullptr;
  float MatchTime = 0;  // game seconds since the match started

  // The sides, as the battle builds them; each raises EngineError while its side is missing.
  IHud& hud() const;
  IPlayerControls& controls() const;
  IPlayerChar& player() const;
  IChar& opponent() const;
  IHud* Hud = nullptr;
  IPlayerControls* Controls = nullptr;
  IPlayerChar* Player = nullptr;
  IChar* Opponent = nullptr;  // none in a Hide match until it enters

 private:
  Vec2 direct_{0, 0};
  bool isMove_ = false;
  bool isBecoming_ = false;
  std::function<void()> timeOverCallBack_;
  std::function<void()> tipMsgCallBack_;
};

}  // namespace burrow::match
