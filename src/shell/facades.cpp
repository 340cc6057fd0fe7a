/*
 * Drives the systems of the start, select and battle scenes through Start, Update and End, and
 * lets other code reach into them. Each Start stores a new system before starting it, so code
 * running inside that start can already read it through the facade. Every later step and accessor
 * goes through a null check that raises EngineError. The battle keeps two systems, characters and
 * UI, and its accessors walk from one of them down to a panel, a HUD field or a character.
 */
#include "shell/facades.h"

#include "shell/battle_types.h"
#include "shell/scene_systems.h"

namespace burrow::shell {
namespace {

// Names the missing link in the error. The reference owns nothing: a facade's next Start may
// release the object behind it, so fetch it anew rather than keep it.
template <class T>
T& Existing(T* object, const char* what) {
  if (!object) throw EngineError(std::string(what) + " does not exist yet");
  return *object;
}

}  // namespace

// ---------------------------------------------------------------- start

void StartFacade::Start() {
  StartSystem = std::make_shared<shell::StartSystem>();
  StartSystem->Start();
}
void StartFacade::Update() { Existing(StartSystem.get(), "the start system").Update(); }
// The ended system stays stored until the next Start replaces it.
void StartFacade::End() { Existing(StartSystem.get(), "the start system").End(); }

// ---------------------------------------------------------------- select

void SelectFacade::Start() {
  SelectSystem = std::make_shared<shell::SelectSystem>();
  SelectSystem->Start();
}
void SelectFacade::Update() { Existing(SelectSystem.get(), "the select system").Update(); }
void SelectFacade::End() { Existing(SelectSystem.get(), "the select system").End(); }

BasePanel& SelectFacade::GetSelectPanel() const {
  // The inner check covers the system and the outer one its panel, so the error tells which of the
  // two is missing.
  return Existing(Existing(SelectSystem.get(), "the select system").P_SelectPanel(), "the character panel");
}
BasePanel& SelectFacade::GetCharTypePanel() const {
  return Existing(Existing(SelectSystem.get(), "the select system").P_CharTypePanel(), "the character-type panel");
}

// ---------------------------------------------------------------- battle

void BattleFacade::Start() {
  // The characters first: the HUD's start asks for the player's state machine.
  CharSystem = CharSystemFactory ? CharSystemFactory() : std::make_shared<shell::CharSystem>();
  // Stops the visit before a HUD is built without characters.
  if (!CharSystem) throw EngineError("the character system factory made nothing");
  CharSystem->Start();
  UISystem = std::make_shared<shell::UISystem>();
  UISystem->Start();
}

void BattleFacade::Update() {
  // Characters go before the UI, as in Start, so the UI step sees this frame's characters.
  Chars().Update();
  Ui().Update();
}

void BattleFacade::End() {
  Chars().End();
  Ui().End();
}

UISystem& BattleFacade::Ui() const { return Existing(UISystem.get(), "the battle UI system"); }
CharSystem& BattleFacade::Chars() const { return Existing(CharSystem.get(), "the battle character system"); }

BasePanel& BattleFacade::GetVictoryPanel() const { return Existing(Ui().P_VictoryPanel(), "the victory panel"); }
BasePanel& BattleFacade::GetPausePanel() const { return Existing(Ui().P_PausePanel(), "the pause panel"); }
BasePanel& BattleFacade::GetTipsPanel() const { return Existing(Ui().P_GameTipsPanel(), "the tips panel"); }
MainPanel& BattleFacade::GetMainPanel() const { return Existing(Ui().P_MainPanel(), "the battle HUD"); }
BasePanel& BattleFacade::GetGameOverPanel() const { return Existing(Ui().P_GameOverPanel(), "the game-over panel"); }
BasePanel& BattleFacade::GetGameWinPanel() const { return Existing(Ui().P_GameWinPanel(), "the win panel"); }
// Only the HUD is checked; an empty handle reaches the caller as it is.
Handle<Text> BattleFacade::GetCountDown() const { return GetMainPanel().CountDown; }
Handle<Button> BattleFacade::GetOpenDoorBtn() const { return GetMainPanel().OpenDoorBtn; }
Handle<Button> BattleFacade::GetCloseDoorBtn() const { return GetMainPanel().CloseDoorBtn; }
void BattleFacade::SetDoorName(const std::string& name) const { GetMainPanel().DoorName = name; }
std::string BattleFacade::GetDoorName() const { return GetMainPanel().DoorName; }
Handle<Text> BattleFacade::GetTipMessage() const { return GetMainPanel().TipMessage; }
Handle<Node> BattleFacade::GetBecomeObj() const { return GetMainPanel().BecomeObj; }
Handle<Node> BattleFacade::GetTipLight() const { return GetMainPanel().TipLight; }

IMainChar& BattleFacade::GetMainChar() const { return Existing(Chars().MainChar.get(), "the player character"); }
// Three checks run in turn: character system, player, state machine. With the plain CharSystem,
// which sets no MainChar, the second one raises.
FsmManager& BattleFacade::GetFsmManager() const {
  return Existing(GetMainChar().FsmManager.get(), "the player's state machine");
}
Handle<Node> BattleFacade::GetCalPos() const { return GetMainChar().CalPos; }
std::string BattleFacade::GetShiftingObjName() const { return GetMainChar().ShiftingObjName; }
void BattleFacade::SetCurrentShiftObj(Handle<Node> obj) const { GetMainChar().CurrentShiftObj = std::move(obj); }
// Returns nothing despite its name: it runs the player's own GameWin.
void BattleFacade::GetGameWin() const { GetMainChar().GameWin(); }
IEnemy& BattleFacade::GetEnemy() const { return Existing(Chars().Enemy.get(), "the opponent"); }
Handle<Node> BattleFacade::GetEnemyCalPos() const { return GetEnemy().CalPos; }

}  // namespace burrow::shell
