#include "battle/char_system.h"

#include "battle/battle_facade.h"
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
#include "progress/difficulty.h"
#include "shell/panels/find_tool.h"
#include "shell/services/audio_manager.h"

#include <cmath>

namespace burrow::battle {
namespace {

using frontend::GameModeType;
using frontend::WeatherType;

template <class T>
T& Existing(const std::shared_ptr<T>& object, const char* what) {
  if (!object) throw EngineError(std::string(what) + " does not exist");
  return *object;
}

Handle<Node> FindActive(std::string_view name) {
  Handle<Node> node = Engine::Current().world().Find(name);
  if (!node) log::Error("场景中没有激活的节点 {}", name);
  return node;
}

// The HUD's tip line and light are its own: a HUD without one (it has logged why) costs the
// match its tips, not its characters' steps.
void SetTip(const std::string& text) {
  if (const Handle<Text> tip = BattleFacade::GetInstance().GetTipMessage()) tip->SetText(text);
}

float FrameTime() { return Engine::Current().time().deltaTime(); }

}  // namespace

CharSystem::CharSystem(match::MatchState& match) : match_(match) {}
CharSystem::~CharSystem() = default;

// ---------------------------------------------------------------- set-up

void CharSystem::Start() {
  const Handle<Node> timeline = Engine::Current().world().FindWithTag("TimeLine");
  if (timeline) Director = timeline->GetComponent<timeline::PlayableDirector>();
  StartTimer = shell::FindTool::ToFindChild(Canvas.Get(), "StartTimer");
  // Searches by name see active nodes only: the scene keeps both weathers on until here.
  RainyDay = FindActive("Rain");
  SnowDay = FindActive("Snow");
  AddShiftingObjs();
  AddSSONames();
  match::ShapeShiftObjectsBirthMsg::AddSSOBirthMsgs();
  match::TipMainCharMsgs::AddTipMsgs();
  BuilderManager::GetInstance().AddPro();
  match::AIFindRandomPosMsg::AddRandomPosMsgs();
  TakeDifficulty();
  const GameModeType mode = frontend::GameModePanel::GameModeType();
  if (mode == GameModeType::Catch) Start_Catch();
  if (mode == GameModeType::Hide) Start_Hide();
  WeatherChange(static_cast<std::int32_t>(frontend::GameModePanel::WeatherType()));
}

// The level chosen on the mode stage, kept in the store.
void CharSystem::TakeDifficulty() {
  if (match_.Prefs) match_.Level = progress::ChosenDifficulty(*match_.Prefs);
  // The table only off 普通: a match as designed needs none of its content.
  const BattleFacade& facade = BattleFacade::GetInstance();
  if (match_.Level != progress::Difficulty::Normal && facade.Difficulties) match_.Table = &facade.Difficulties();
}

void CharSystem::AddShiftingObjs() { ShiftingObjs = Engine::Current().world().FindAllWithTag("ShapeShifting"); }

void CharSystem::AddSSONames() { SSONames.assign(match::kShapeShiftPropNames.begin(), match::kShapeShiftPropNames.end()); }

void CharSystem::Start_Catch() {
  StartTimer->SetActive(true);
  Director->Play();
  // The opponent first: it hides on its first update, before the player can look.
  RandomGetEnemy();
  StartTipTimer = 0;
  StartTipTime = 5;
  IsShowTip = false;
  GetMC();
  BuilderManager::GetInstance().MainCharInit(Existing(MainChar, "the player character"));
  InstallTimeOverCallBack(&CharSystem::GameOver_CatchCallBack);
}

void CharSystem::Start_Hide() {
  StartTimer->SetActive(false);
  match_.IsBecoming() = false;
  StartTipTimer = 0;
  StartTipTime = 10;
  IsShowTip = false;
  AIShowTime = match_.Tuned(progress::Tuned::SeekerEntry, AIShowTime);
  GetMC();
  BuilderManager::GetInstance().MainCharInit(Existing(MainChar, "the player character"));
  InstallTimeOverCallBack(&CharSystem::Win_HideCallBack);
}

void CharSystem::InstallTimeOverCallBack(void (CharSystem::*handler)()) {
  std::function<void()>& callback = match_.TimeOverCallBack();
  if (callback) return;
  callback = [self = weak_from_this(), handler] {
    if (const auto system = self.lock()) ((*system).*handler)();
  };
}

void CharSystem::GetMC() {
  BuilderManager& builders = BuilderManager::GetInstance();
  const auto build = [&](const std::string& name) {
    const auto type = ParseMainCharType(name);
    if (!type) throw EngineError("\"" + name + "\" is not a character");
    MainChar = builders.GetMainChar<IMainChar>(*type);
    if (!MainChar) return;
    MainChar->Match = &match_;
    match_.Player = MainChar.get();
    Controls = std::make_unique<player::PlayerControls>(*MainChar);
    match_.Controls = Controls.get();
  };
  const std::string_view none = frontend::SelectPanel::kNone;
  if (frontend::SelectPanel::NorMC() != none) {
    build(frontend::SelectPanel::NorMC());
    log::Info("IMainChar");
  }
  if (frontend::SelectPanel::AbNorMC() != none) build(frontend::SelectPanel::AbNorMC());
}

void CharSystem::RandomGetEnemy() {
  BuilderManager& builders = BuilderManager::GetInstance();
  const auto join = [&] {
    if (!Enemy) return;
    Enemy->Match = &match_;
    match_.Opponent = Enemy.get();
  };
  if (Engine::Current().random().Range(0, 2) == 1) {
    Enemy = builders.GetEnemy<opponent::AI2>(EnemyType::AI2);
    join();
    builders.EnemyInit(Existing(Enemy, "the opponent"), EnemyType::AI2);
  } else {
    Enemy = builders.GetEnemy<opponent::AI1>(EnemyType::AI1);
    join();
    builders.EnemyInit(Existing(Enemy, "the opponent"), EnemyType::AI1);
  }
}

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
  match_.MatchTime += FrameTime();
  const GameModeType mode = frontend::GameModePanel::GameModeType();
  if (mode == GameModeType::Catch) Update_Catch();
  if (mode == GameModeType::Hide) Update_Hide();
}

void CharSystem::Update_Hide() {
  TipLightDisappear();
  MainCharBecomingBehaviour_Hide();
  StartTips_Hide();
  ShowAI();
  AIBehaviour_Catch();
}

void CharSystem::Update_Catch() {
  MainCharBehaviour_Catch();
  AIBehaviour_Hide();
  StartTips_Catch();
}

void CharSystem::TipLightDisappear() {
  if (IsTipLightDisappear) return;
  if (const Handle<Node> light = BattleFacade::GetInstance().GetTipLight()) light->SetActive(false);
  IsTipLightDisappear = true;
}

void CharSystem::MainCharBecomingBehaviour_Hide() {
  BuilderManager::GetInstance().MainCharUpdate_Hide(Existing(MainChar, "the player character"), ShiftingObjs);
}

void CharSystem::MainCharBehaviour_Catch() {
  IMainChar& mc = Existing(MainChar, "the player character");
  if (IsShowTip)
    BuilderManager::GetInstance().MainCharUpdate_Catch(mc, Existing(Enemy, "the opponent").CalPos);
  else
    BuilderManager::GetInstance().StopMovingUpdate(mc, ShiftingObjs);
}

void CharSystem::AIBehaviour_Hide() {
  BuilderManager::GetInstance().EnemyUpdate_Hide(Existing(Enemy, "the opponent"), SSONames);
}

void CharSystem::AIBehaviour_Catch() {
  if (!IsShowAI) return;
  BuilderManager::GetInstance().EnemyUpdate_Catch(Existing(Enemy, "the opponent"),
                                                  Existing(MainChar, "the player character"), ShiftingObjs);
}

void CharSystem::StartTips_Hide() { StartTips("StartDodge"); }
void CharSystem::StartTips_Catch() { StartTips("AIStartDodge"); }

void CharSystem::StartTips(std::string_view key) {
  if (IsShowTip) return;
  SetTip(OpeningTip(key));
  StartTipTimer += FrameTime();
  if (StartTipTimer >= StartTipTime) {
    SetTip("");
    IsShowTip = true;
    StartTipTimer = 0;
    if (match_.Hud) match_.Hud->OpeningTipEnded();
  }
}

// The Hide tip names the seeker's entry; a level that moves the entry says its own time.
std::string CharSystem::OpeningTip(std::string_view key) const {
  std::string tip = match::TipMainCharMsgs::TipMsg(key);
  if (match_.Level == progress::Difficulty::Normal || key != "StartDodge") return tip;
  const std::string designed = ">20秒<";
  if (const auto at = tip.find(designed); at != std::string::npos)
    tip.replace(at, designed.size(), ">" + std::to_string(static_cast<int>(std::lround(AIShowTime))) + "秒<");
  return tip;
}

void CharSystem::ShowAI() {
  if (IsShowAI) return;
  AIShowTimer += FrameTime();
  if (AIShowTimer < AIShowTime) return;
  // Once, even when a step below fails: a second opponent must never be built.
  IsShowAI = true;
  AIShowTimer = 0;
  RandomGetEnemy();
  Existing(Enemy, "the opponent").SeekAtLevel();
  IMainChar& mc = Existing(MainChar, "the player character");
  mc.Heart->GetComponent<MeshRenderer>()->SetEnabled(true);
  // A player in a prop's shape hears no breathing.
  if (mc.MainCharEntity->activeInHierarchy()) shell::AudioManager::GetInstance()->PlayMusic("Audios/Breathe");
}

// ---------------------------------------------------------------- the end

void CharSystem::Win_HideCallBack() { Existing(MainChar, "the player character").GameWin(); }
void CharSystem::GameOver_CatchCallBack() { Existing(MainChar, "the player character").GameOver(); }

void CharSystem::End() {
  ShiftingObjs.clear();
  match::ShapeShiftObjectsBirthMsg::SSOBirthMsgs().clear();
  match::TipMainCharMsgs::TipMsgs().clear();
  match::AIFindRandomPosMsg::ClearRandomPosMsgs();
  match_.TimeOverCallBack() = nullptr;
  frontend::SelectPanel::NorMC() = frontend::SelectPanel::kNone;
  frontend::SelectPanel::AbNorMC() = frontend::SelectPanel::kNone;
  if (const Handle<shell::AudioManager> audio = shell::AudioManager::GetInstance()) audio->StopMusic();
}

}  // namespace burrow::battle
