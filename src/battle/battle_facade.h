// The battle scene's facade and the accessor hub of a match: every accessor reads through the
// current systems at the moment of the call and raises EngineError when what it reads does not
// exist (no battle yet, no player built).
#pragma once

#include "shell/flow/facades.h"

#include <functional>
#include <memory>
#include <string>

namespace burrow {
class Node;
class Text;
}  // namespace burrow

namespace burrow::shell {
class BasePanel;
}  // namespace burrow::shell
namespace burrow::match {
class MatchState;
}
namespace burrow::progress {
class DifficultyTable;
}
namespace burrow {
class PrefsStore;
}

namespace burrow::player {
class IMainChar;
class FsmManager;
}  // namespace burrow::player
namespace burrow::opponent {
class IEnemy;
}
namespace burrow::panels {
class MainPanel;
}

namespace burrow::battle {

class CharSystem;
class UISystem;

// The battle's director. A match starts with a fresh match state, then the characters
// (CharSystem.Start builds the player and, in Catch, the opponent), then the panels
// (UISystem.Start: the HUD takes the player's controls). Every frame runs, in this order:
//   1. CharSystem: the mode's routine, the player's and the opponent's steps in it.
//      Hide:  the hint light goes (once); the player walks, turns the camera, works the doors
//             and is offered props; the opening tip; the opponent enters at 20 s; it seeks.
//      Catch: the player walks, turns, works the doors and may catch (while the opening tip
//             shows: all but walking, doors slower); the opponent hides, then minds its
//             marker; the opening tip.
//   2. UISystem: the HUD (the cool-downs, the hint's text, which overrides a tip written
//      above, the hint light), then the overlays.
// The end runs CharSystem's End, then UISystem's.
class BattleFacade : public shell::SceneFacade<BattleFacade> {
 public:
  void Start() override;
  void Update() override;
  void End() override;

  shell::BasePanel& GetVictoryPanel() const;
  shell::BasePanel& GetPausePanel() const;
  shell::BasePanel& GetTipsPanel() const;
  panels::MainPanel& GetMainPanel() const;
  shell::BasePanel& GetGameOverPanel() const;
  shell::BasePanel& GetGameWinPanel() const;
  void SetDoorName(const std::string& name) const;
  std::string GetDoorName() const;
  Handle<Text> GetTipMessage() const;
  Handle<Node> GetTipLight() const;
  player::IMainChar& GetMainChar() const;
  player::FsmManager& GetFsmManager() const;
  opponent::IEnemy& GetEnemy() const;
  Handle<Node> GetEnemyCalPos() const;

  // This visit's match, made as it starts and handed to everything the battle builds.
  std::shared_ptr<match::MatchState> Match;
  // What every match reads beyond itself, given by the battle module: the preferences store
  // (the chosen level, the records, the guide) and the difficulty table.
  PrefsStore* Prefs = nullptr;
  std::function<const progress::DifficultyTable&()> Difficulties;  // read on first use
  std::shared_ptr<battle::CharSystem> CharSystem;
  std::shared_ptr<battle::UISystem> UISystem;

 private:
  battle::UISystem& Ui() const;
  battle::CharSystem& Chars() const;
};

}  // namespace burrow::battle
