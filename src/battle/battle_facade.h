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
class Button;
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
  Handle<Text> GetCountDown() const;
  Handle<Button> GetOpenDoorBtn() const;
  Handle<Button> GetCloseDoorBtn() const;
  void SetDoorName(const std::string& name) const;
  std::string GetDoorName() const;
  Handle<Text> GetTipMessage() const;
  Handle<Node> GetBecomeObj() const;
  Handle<Node> GetTipLight() const;
  player::IMainChar& GetMainChar() const;
  player::FsmManager& GetFsmManager() const;
  Handle<Node> GetCalPos() const;
  std::string GetShiftingObjName() const;
  void SetCurrentShiftObj(Handle<Node> obj) const;
  void GetGameWin() const;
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
