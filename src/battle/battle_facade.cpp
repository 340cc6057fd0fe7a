/*
 * Builds the two systems of a battle around one match state, drives them each frame and gives
 * other code a way to reach what they hold. Start must come before the updates, the end and the
 * accessors, since these go through pointers that Start fills. End doesn't clear those pointers.
 */
#include "battle/battle_facade.h"

#include "battle/battle_ui_system.h"
#include "battle/char_system.h"
#include "match/match_state.h"
#include "shell/flow/scene_controller.h"
#include "opponent/i_enemy.h"
#include "panels/main_panel.h"
#include "platform/engine/error.h"
#include "player/fsm.h"
#include "player/i_main_char.h"

namespace burrow::battle {

using shell::Existing;
void BattleFacade::Start() {
  // Looked up before anything is replaced, so a missing controller leaves the previous match and
  // systems as they were.
  Engine& engine = Existing(SceneController, "the scene controller").engine();
  Match = std::make_shared<match::MatchState>();
  // Must precede both systems, which are handed this state as they are built. The pointer is
  // passed on unchecked, so a null store reaches the match as null.
  Match->Prefs = Prefs;
  // The characters first: the HUD's start takes the player's controls.
  CharSystem = std::make_shared<battle::CharSystem>(engine, *Match, *this);
  CharSystem->Start();
  UISystem = std::make_shared<battle::UISystem>(engine, *Match, SceneController);
  UISystem->Start();
}

void BattleFacade::Update() {
  Chars().Update();
  Ui().Update();
}

void BattleFacade::End() {
  Chars().End();
  Ui().End();
}

// Other methods reach the systems through these two, so a call before Start is reported here by
// the system's name.
battle::UISystem& BattleFacade::Ui() const { return Existing(UISystem.get(), "the battle UI system"); }
CharSystem& BattleFacade::Chars() const { return Existing(CharSystem.get(), "the battle character system"); }

shell::BasePanel& BattleFacade::GetVictoryPanel() const { return Existing(Ui().VictoryPanel.get(), "the victory panel"); }
shell::BasePanel& BattleFacade::GetPausePanel() const { return Existing(Ui().PausePanel.get(), "the pause panel"); }
shell::BasePanel& BattleFacade::GetTipsPanel() const { return Existing(Ui().GameTipsPanel.get(), "the tips panel"); }
panels::MainPanel& BattleFacade::GetMainPanel() const { return Ui().Hud(); }
shell::BasePanel& BattleFacade::GetGameOverPanel() const { return Existing(Ui().GameOverPanel.get(), "the game-over panel"); }
shell::BasePanel& BattleFacade::GetGameWinPanel() const { return Existing(Ui().GameWinPanel.get(), "the win panel"); }
// Const because the name lives in the HUD panel; the facade keeps no copy.
void BattleFacade::SetDoorName(const std::string& name) const { GetMainPanel().DoorName = name; }
std::string BattleFacade::GetDoorName() const { return GetMainPanel().DoorName; }
Handle<Text> BattleFacade::GetTipMessage() const { return GetMainPanel().TipMessage; }
Handle<Node> BattleFacade::GetTipLight() const { return GetMainPanel().TipLight; }

player::IMainChar& BattleFacade::GetMainChar() const { return Existing(Chars().MainChar.get(), "the player character"); }
// Checks link by link, so the error names the first thing missing: the character system, the
// player or its state machine.
player::FsmManager& BattleFacade::GetFsmManager() const {
  return Existing(GetMainChar().FsmManager.get(), "the player's state machine");
}
// In Hide the opponent comes later than the player, so callers there can meet this error during a
// running match.
opponent::IEnemy& BattleFacade::GetEnemy() const { return Existing(Chars().Enemy.get(), "the opponent"); }
Handle<Node> BattleFacade::GetEnemyCalPos() const { return GetEnemy().CalPos; }

}  // namespace burrow::battle
