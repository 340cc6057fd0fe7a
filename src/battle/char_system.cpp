/*
 * Runs a match from set-up to end in one of two modes: in Catch the player hunts a hiding
 * opponent, in Hide the opponent enters later and seeks the player. Start fills the tables, takes
 * the level, builds the characters and sets what happens when time is up. Update then steps the
 * characters and the opening tip, in an order that differs by mode. This system holds the
 * characters, while the match state gets plain pointers to them. Flags such as IsShowTip and
 * IsShowAI keep one-time events from repeating, and End empties the shared tables and the
 * character choices.
 */
#include "battle/char_system.h"

#include "battle/battle_facade.h"
#include "match/entry_countdown.h"
#include "match/level_tables.h"
#include "frontend/select_panels.h"
#include "match/match_state.h"
#include "opponent/i_enemy.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/render_components.h"
#include "platform/timeline/playable_director.h"
#include "platform/ui/text.h"
#include "player/i_main_char.h"
#include "player/player_controls.h"
#include "shell/flow/existing.h"
#include "progress/difficulty.h"
#include "shell/panels/find_tool.h"
#include "shell/services/audio_manager.h"

#include <cmath>

namespace burrow::battle {
namespace {

using shell::Existing;

using frontend::GameModeType;
using frontend::WeatherType;

// A missing node is logged and returned as null, which WeatherChange accepts.
Handle<Node> FindActive(const World& world, std::string_view name) {
  Handle<Node> node = world.Find(name);
  if (!node) log::Error("场景中没有激活的节点 {}", name);
  return node;
}

// The HUD's tip line and light are its own: a HUD without one (it has logged why) costs the
// match its tips, not its characters' steps.
void SetTip(const BattleFacade& facade, const std::string& text) {
  if (const Handle<Text> tip = facade.GetTipMessage()) tip->SetText(text);
}

}  // namespace

CharSystem::CharSystem(Engine& engine, match::MatchState& match, const BattleFacade& facade)
    : BaseSystem(engine), match_(match), facade_(facade), builders_(BuilderManager::GetInstance(engine)) {}
CharSystem::~CharSystem() = default;

// ---------------------------------------------------------------- set-up

void CharSystem::Start() {
  const Handle<Node> timeline = engine().world().FindWithTag("TimeLine");
  if (timeline) Director = timeline->GetComponent<timeline::PlayableDirector>();
  StartTimer = shell::FindTool::ToFindChild(Canvas.Get(), "StartTimer");
  // Searches by name see active nodes only: the scene keeps both weathers on until here.
  RainyDay = FindActive(engine().world(), "Rain");
  SnowDay = FindActive(engine().world(), "Snow");
  AddShiftingObjs();
  AddSSONames();
  match_.PropPoses.AddSSOBirthMsgs();
  match_.Tips.AddTipMsgs();
  // The builders must be ready before a mode starts: without them GetMainChar and GetEnemy return
  // null.
  builders_.AddPro();
  match_.Waypoints.AddRandomPosMsgs();
  // The level is taken before the mode starts because Start_Hide asks match_.Tuned for the
  // seeker's entry time.
  TakeDifficulty();
  const GameModeType mode = frontend::GameModePanel::GameModeType(engine());
  if (mode == GameModeType::Catch) Start_Catch();
  if (mode == GameModeType::Hide) Start_Hide();
  // Weather comes last, after both nodes have been found by name, since it switches off at least
  // one of them.
  WeatherChange(static_cast<std::int32_t>(frontend::GameModePanel::WeatherType(engine())));
}

// The level chosen on the mode stage, kept in the store.
void CharSystem::TakeDifficulty() {
  if (match_.Prefs) match_.Level = progress::ChosenDifficulty(*match_.Prefs);
  // The table only off 普通: a match as designed needs none of its content.
  if (match_.Level != progress::Difficulty::Normal && facade_.Difficulties) match_.Table = &facade_.Difficulties();
}

// The props are gathered once, so one tagged later in the match is not in the list.
void CharSystem::AddShiftingObjs() { ShiftingObjs = engine().world().FindAllWithTag("ShapeShifting"); }

void CharSystem::AddSSONames() { SSONames.assign(match::kShapeShiftPropNames.begin(), match::kShapeShiftPropNames.end()); }

void CharSystem::Start_Catch() {
  StartTimer->SetActive(true);
  Director->Play();
  // The opponent first: it hides on its first update, before the player can look.
  RandomGetEnemy();
  StartTipTimer = 0;
  StartTipTime = 5;
  // Despite its name the flag turns true when the opening tip has ended. In Catch the player
  // cannot walk until then, here for 5 seconds.
  IsShowTip = false;
  GetMC();
  builders_.MainCharInit(Existing(MainChar, "the player character"));
  InstallTimeOverCallBack(&CharSystem::GameOver_CatchCallBack);
}

void CharSystem::Start_Hide() {
  StartTimer->SetActive(false);
  // The flag lives in the match state, not in this system, so it is cleared at the start of each
  // Hide match.
  match_.IsBecoming() = false;
  StartTipTimer = 0;
  StartTipTime = 10;
  IsShowTip = false;
  // The designed time goes in and the level's comes out. ShowAI counts towards the result and
  // OpeningTip prints it, so it must be settled before the first update.
  AIShowTime = match_.Tuned(progress::Tuned::SeekerEntry, AIShowTime);
  GetMC();
  builders_.MainCharInit(Existing(MainChar, "the player character"));
  InstallTimeOverCallBack(&CharSystem::Win_HideCallBack);
}

void CharSystem::InstallTimeOverCallBack(void (CharSystem::*handler)()) {
  std::function<void()>& callback = match_.TimeOverCallBack();
  // A callback already installed is kept. End clears it, which lets the next match install its
  // own.
  if (callback) return;
  // The match state keeps this callback, so it holds the system weakly: it does not prolong the
  // system's life, and once the system is gone the call does nothing. This needs the system to be
  // owned by a shared_ptr.
  callback = [self = weak_from_this(), handler] {
    if (const auto system = self.lock()) ((*system).*handler)();
  };
}

void CharSystem::GetMC() {
  const auto build = [&](const std::string& name) {
    const auto type = ParseMainCharType(name);
    if (!type) throw EngineError("\"" + name + "\" is not a character");
    MainChar = builders_.GetMainChar<IMainChar>(engine(), *type);
    if (!MainChar) return;
    // The character and the match state point at each other. The match's pointer is a plain one,
    // so MainChar must stay alive as long as it is used.
    MainChar->Match = &match_;
    match_.Player = MainChar.get();
    // The controls are bound to this very character and are therefore made anew with each build.
    Controls = std::make_unique<player::PlayerControls>(*MainChar);
    match_.Controls = Controls.get();
  };
  const std::string_view none = frontend::SelectPanel::kNone;
  // kNone marks a choice not made. With both choices at kNone no character is built, and the
  // Existing call after GetMC raises an error.
  if (frontend::SelectPanel::NorMC(engine()) != none) {
    build(frontend::SelectPanel::NorMC(engine()));
    log::Info("IMainChar");
  }
  if (frontend::SelectPanel::AbNorMC(engine()) != none) build(frontend::SelectPanel::AbNorMC(engine()));
}

void CharSystem::RandomGetEnemy() {
  const auto join = [&] {
    if (!Enemy) return;
    Enemy->Match = &match_;
    match_.Opponent = Enemy.get();
  };
  // A draw of 1 gives AI2 and any other draw AI1. The type passed to EnemyInit must match the
  // class built, as the speed comes from that row.
  if (engine().random().Range(0, 2) == 1) {
    Enemy = builders_.GetEnemy<opponent::AI2>(engine(), EnemyType::AI2);
    // Joining comes before EnemyInit, so the opponent's first steps already have the match at
    // hand.
    join();
    builders_.EnemyInit(Existing(Enemy, "the opponent"), EnemyType::AI2);
  } else {
    Enemy = builders_.GetEnemy<opponent::AI1>(engine(), EnemyType::AI1);
    join();
    builders_.EnemyInit(Existing(Enemy, "the opponent"), EnemyType::AI1);
  }
}

// A value outside the three weathers matches no case and leaves both nodes as they are.
void CharSystem::WeatherChange(std::int32_t weather) {
  const auto show = [](const Handle<Node>& node, bool active) {
    if (node) node->SetActive(active);
  };
  switch (static_cast<WeatherType>(weather)) {
    case WeatherType::Sunny:
      show(RainyDay, false);
      show(SnowDay, false);
      break;
    case WeatherType::Rainy:
      show(RainyDay, true);
      show(SnowDay, false);
      break;
    case WeatherType::Snow:
      show(RainyDay, false);
      show(SnowDay, true);
      break;
  }
}

// ---------------------------------------------------------------- every frame

void CharSystem::Update() {
  // This sum of frame times is what the result panel's record takes as the match's length.
  match_.MatchTime += engine().time().deltaTime();
  const GameModeType mode = frontend::GameModePanel::GameModeType(engine());
  if (mode == GameModeType::Catch) Update_Catch();
  if (mode == GameModeType::Hide) Update_Hide();
}

// ShowAI runs before AIBehaviour_Catch, so the seeker takes its first step in the frame it enters.
// The player moves before either.
void CharSystem::Update_Hide() {
  TipLightDisappear();
  MainCharBecomingBehaviour_Hide();
  StartTips_Hide();
  ShowAI();
  AIBehaviour_Catch();
}

// The tip is stepped last: in the frame it ends the player has already been held still, and
// walking begins with the next.
void CharSystem::Update_Catch() {
  MainCharBehaviour_Catch();
  AIBehaviour_Hide();
  StartTips_Catch();
}

void CharSystem::TipLightDisappear() {
  if (IsTipLightDisappear) return;
  if (const Handle<Node> light = facade_.GetTipLight()) light->SetActive(false);
  // Set even when the HUD has no light, so the search is not repeated every frame.
  IsTipLightDisappear = true;
}

void CharSystem::MainCharBecomingBehaviour_Hide() {
  builders_.MainCharUpdate_Hide(Existing(MainChar, "the player character"), ShiftingObjs);
}

void CharSystem::MainCharBehaviour_Catch() {
  IMainChar& mc = Existing(MainChar, "the player character");
  if (IsShowTip)
    builders_.MainCharUpdate_Catch(mc, Existing(Enemy, "the opponent").CalPos);
  else
    builders_.StopMovingUpdate(mc, ShiftingObjs);
  // Checked right after the player's step, so a catch made there is shown in the same frame.
  ShowCatch();
}

void CharSystem::ShowCatch() {
  // IsCatchAI may stay set after the catch, so IsCatchShown keeps the burst and the camera moment
  // from starting again each frame.
  if (IsCatchShown || !MainChar || !MainChar->IsCatchAI || !Enemy) return;
  IsCatchShown = true;
  Enemy->BurstFromProp();
  MainChar->FrameMoment(Enemy->Node);
}

void CharSystem::AIBehaviour_Hide() {
  builders_.EnemyUpdate_Hide(Existing(Enemy, "the opponent"), SSONames);
}

void CharSystem::AIBehaviour_Catch() {
  // Before the entry there is no opponent, and Existing would raise an error.
  if (!IsShowAI) return;
  builders_.EnemyUpdate_Catch(Existing(Enemy, "the opponent"),
                                                  Existing(MainChar, "the player character"), ShiftingObjs);
  ShowGrab();
}

void CharSystem::ShowGrab() {
  // As in ShowCatch, the first frame that sees the catch plays the scene and later ones return
  // here.
  if (IsGrabShown || !Enemy || !Enemy->IsCatch || !MainChar) return;
  IsGrabShown = true;
  Enemy->Grab(MainChar->Node);
  MainChar->Flinch();
  MainChar->FrameMoment(Enemy->Node);
}

void CharSystem::StartTips_Hide() { StartTips("StartDodge"); }
void CharSystem::StartTips_Catch() { StartTips("AIStartDodge"); }

void CharSystem::StartTips(std::string_view key) {
  if (IsShowTip) return;
  // The text is written every frame while the tip lasts, so another tip set meanwhile is replaced.
  // With a StartTipTime of 10, the frame that brings the sum to 10 or more clears the line and
  // tells the HUD.
  SetTip(facade_, OpeningTip(key));
  StartTipTimer += engine().time().deltaTime();
  if (StartTipTimer >= StartTipTime) {
    SetTip(facade_, "");
    IsShowTip = true;
    StartTipTimer = 0;
    if (match_.Hud) match_.Hud->OpeningTipEnded();
  }
}

// The Hide tip names the seeker's entry; a level that moves the entry says its own time.
std::string CharSystem::OpeningTip(std::string_view key) const {
  std::string tip = match_.Tips.TipMsg(key);
  if (match_.Level == progress::Difficulty::Normal || key != "StartDodge") return tip;
  const std::string designed = ">20秒<";
  // Only the number between the marks changes: an entry time of 15.4 rounds to 15 and gives
  // ">15秒<". A tip without the designed text is returned unchanged.
  if (const auto at = tip.find(designed); at != std::string::npos)
    tip.replace(at, designed.size(), ">" + std::to_string(static_cast<int>(std::lround(AIShowTime))) + "秒<");
  return tip;
}

void CharSystem::ShowAI() {
  if (IsShowAI) return;
  // The time left is taken on both sides of this frame's step. With an entry at 20 and the timer
  // going from 16.99 to 17.01, Reached gets 3.01 and 2.99 and can tell that a count was passed.
  const float before = AIShowTime - AIShowTimer;
  AIShowTimer += engine().time().deltaTime();
  if (const auto count = match::EntryCountdown::Reached(before, AIShowTime - AIShowTimer)) {
    if (match_.Hud) match_.Hud->ShowEntryCue(std::to_string(*count));
    shell::AudioManager::GetInstance(engine())->PlaySound("Audios/Tick");
  }
  if (AIShowTimer < AIShowTime) return;
  // Once, even when a step below fails: a second opponent must never be built.
  IsShowAI = true;
  AIShowTimer = 0;
  RandomGetEnemy();
  // This follows RandomGetEnemy, whose EnemyInit has already set the steering from the roster row.
  Existing(Enemy, "the opponent").SeekAtLevel();
  shell::AudioManager::GetInstance(engine())->PlaySound("Audios/SeekerIn");
  IMainChar& mc = Existing(MainChar, "the player character");
  mc.Heart->GetComponent<MeshRenderer>()->SetEnabled(true);
  // A player in a prop's shape hears no breathing.
  if (mc.MainCharEntity->activeInHierarchy()) shell::AudioManager::GetInstance(engine())->PlayMusic("Audios/Breathe");
}

// ---------------------------------------------------------------- the end

void CharSystem::Win_HideCallBack() { Existing(MainChar, "the player character").GameWin(); }
// The same event ends the modes in opposite ways: when time runs out the hiding player has won and
// the hunting player has lost.
void CharSystem::GameOver_CatchCallBack() { Existing(MainChar, "the player character").GameOver(); }

void CharSystem::End() {
  ShiftingObjs.clear();
  match_.PropPoses.SSOBirthMsgs().clear();
  match_.Tips.TipMsgs().clear();
  match_.Waypoints.ClearRandomPosMsgs();
  // An empty callback is what InstallTimeOverCallBack looks for, so without this the next match
  // would keep the old handler.
  match_.TimeOverCallBack() = nullptr;
  // GetMC builds from whichever choice is not kNone, so both are reset to keep this match's
  // character out of the next one.
  frontend::SelectPanel::NorMC(engine()) = frontend::SelectPanel::kNone;
  frontend::SelectPanel::AbNorMC(engine()) = frontend::SelectPanel::kNone;
  if (const Handle<shell::AudioManager> audio = shell::AudioManager::GetInstance(engine())) audio->StopMusic();
}

}  // namespace burrow::battle
