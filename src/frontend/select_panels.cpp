/*
 * Leads the player through three stages: each choice is written into one SelectionStatics held by
 * the engine, then the current panel hides and the facade hands over the next one to show. The
 * character stage collects its two lists from scene nodes in Start, waits in Update until a type
 * is chosen, and from then on its buttons work on the list of that type. Difficulty and locks go
 * to the preferences store instead, so they outlast the engine. The lock keys are built from the
 * scene's node names, so renaming a character node also changes its key.
 */
#include "frontend/select_panels.h"

#include "frontend/facades.h"
#include "frontend/native_calls.h"
#include "frontend/panel_access.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "shell/services/audio_manager.h"
#include "shell/flow/facades.h"
#include "shell/panels/find_tool.h"
#include "shell/panels/scene_panels.h"
#include "shell/flow/scenes.h"

namespace burrow::frontend {

shell::SceneController& Controller(shell::SceneController* controller) {
  if (!controller) throw EngineError("panel has no scene controller");
  return *controller;
}

PrefsStore& Prefs(Engine& engine) { return engine.Service<PrefsStore>(); }

namespace {

// What the select scene hands the battle, held by the engine.
struct SelectionStatics {
  GameModeType mode = GameModeType::NotSelect;
  WeatherType weather = WeatherType::Sunny;
  SelectCharType charType = SelectCharType::NotSelect;
  // No panel's Start resets these two names, unlike the three values above: a pick from one list
  // stays set when a later visit picks from the other.
  std::string norMC{SelectPanel::kNone};
  std::string abNorMC{SelectPanel::kNone};
};

// The static accessors of the three panels all return references into this one struct, so an
// assignment through any of them changes what later scenes read.
SelectionStatics& Selection(Engine& engine) { return engine.State<SelectionStatics>(); }

// The start-screen music carries on into the select scene without a restart.
void KeepStartMusic(Engine& engine) {
  shell::AudioManager& audio = *shell::AudioManager::GetInstance(engine);
  audio.SetMusicVolume(1.0f);
  if (audio.MusicIsPlaying()) {
    const std::string clip = audio.MusicClipName();
    log::Info("正在播放的音乐名字{}", clip);
    if (clip == "StartSceneBg") return;
    // PlayMusic keeps whatever plays: stop the other clip first.
    audio.StopMusic();
  }
  audio.PlayMusic("Audios/StartSceneBg");
}

// The difficulty buttons in the order of the levels, and what each level means for a player.
constexpr std::array<const char*, 3> kDifficultyButtons = {"DiffEasy_Inter", "DiffNormal_Inter", "DiffHard_Inter"};
// Indexed by the level's numeric value, like the button names above, so both arrays rely on the
// levels counting from 0 in this order.
constexpr std::array<const char*, 3> kDifficultyNotes = {
    "轻松：对手更慢、来得更晚、看得更近，提示更快就绪",
    "普通：标准对局",
    "困难：对手更快、来得更早、看得更远，提示更久才就绪",
};
const Vec4 kChosenColor{1.0f, 0.82f, 0.4f, 1.0f};
const Vec4 kOtherColor{1.0f, 1.0f, 1.0f, 0.6f};

std::vector<std::string> Names(const std::array<std::string_view, SelectPanel::kCount>& names) {
  return {names.begin(), names.end()};
}

}  // namespace

// The accessors share their names with the enums they return. Inside the class the bare name means
// the function, which is why the types are written with frontend:: in front.
frontend::GameModeType& GameModePanel::GameModeType(Engine& engine) { return Selection(engine).mode; }
frontend::WeatherType& GameModePanel::WeatherType(Engine& engine) { return Selection(engine).weather; }
frontend::SelectCharType& CharTypePanel::SelectCharType(Engine& engine) { return Selection(engine).charType; }
std::string& SelectPanel::NorMC(Engine& engine) { return Selection(engine).norMC; }
std::string& SelectPanel::AbNorMC(Engine& engine) { return Selection(engine).abNorMC; }

// ---------------------------------------------------------------- GameModePanel

void GameModePanel::Start() {
  BasePanel::Start();
  GameModeType(engine()) = frontend::GameModeType::NotSelect;
  KeepStartMusic(engine());
  AddBtnOnClick("Catch_Inter", [this] { ChooseMode(frontend::GameModeType::Catch); });
  AddBtnOnClick("Hide_Inter", [this] { ChooseMode(frontend::GameModeType::Hide); });
  const Handle<burrow::Node> weather = GetChild("Weather_Inter");
  Weather = weather ? weather->GetComponent<Dropdown>() : Handle<Dropdown>();
  if (!Weather) throw EngineError("GameModePanel: \"Weather_Inter\" has no dropdown");
  Weather->onValueChanged().AddListener([this](int value) { WeatherChangeEvent(value); });
  // The dropdown's display is left alone: the template shows Sunny first.
  WeatherType(engine()) = frontend::WeatherType::Sunny;
  // Each handler captures its own copy of the level, so every button stores a different one.
  for (progress::Difficulty level : progress::kDifficulties)
    AddBtnOnClick(kDifficultyButtons[static_cast<std::size_t>(level)], [this, level] { ChooseDifficulty(level); });
  // Only displays the kept level; going through ChooseDifficulty would store it again and log a
  // choice nobody made.
  ShowDifficulty(progress::ChosenDifficulty(Prefs(engine())));
}

void GameModePanel::ChooseDifficulty(progress::Difficulty level) {
  progress::ChooseDifficulty(Prefs(engine()), level);
  log::Info("难度: {}", progress::DifficultyLabel(level));
  ShowDifficulty(level);
}

void GameModePanel::ShowDifficulty(progress::Difficulty level) {
  // All buttons are recoloured on every call, so the earlier choice loses its mark without having
  // to be remembered. A missing button or image is skipped and does not stop the others.
  for (progress::Difficulty each : progress::kDifficulties) {
    const Handle<burrow::Node> button = GetChild(kDifficultyButtons[static_cast<std::size_t>(each)]);
    if (const Handle<Image> image = button ? button->GetComponent<Image>() : Handle<Image>())
      image->SetColor(each == level ? kChosenColor : kOtherColor);
  }
  if (const Handle<Text> note = shell::FindUITool::FindUIComponent<Text>(Node.Get(), "DiffNote"))
    note->SetText(kDifficultyNotes[static_cast<std::size_t>(level)]);
}

void GameModePanel::ChooseMode(frontend::GameModeType mode) {
  GameModeType(engine()) = mode;
  Hide();
  frontend::SelectFacade::GetInstance(engine()).GetCharTypePanel().Show();
}

void GameModePanel::WeatherChangeEvent(std::int32_t value) {
  // The unsigned cast lets one comparison guard both ends: 2 becomes Snow, while -1 turns into
  // 4294967295 and is dropped, leaving the weather as it was.
  if (static_cast<std::uint32_t>(value) <= 2u) WeatherType(engine()) = static_cast<frontend::WeatherType>(value);
}

// ---------------------------------------------------------------- CharTypePanel

void CharTypePanel::Start() {
  BasePanel::Start();
  Hide();
  SelectCharType(engine()) = frontend::SelectCharType::NotSelect;
  AddBtnOnClick("Normal_Inter", [this] { ChooseType(frontend::SelectCharType::Normal); });
  AddBtnOnClick("AbNormal_Inter", [this] { ChooseType(frontend::SelectCharType::AbNormal); });
}

void CharTypePanel::ChooseType(frontend::SelectCharType type) {
  // This value is what SelectPanel's Update waits for: until it differs from NotSelect,
  // InitShowMainChar returns early and the arrows do nothing.
  SelectCharType(engine()) = type;
  Hide();
  // The character panel arranges its line-up on its next frame.
  frontend::SelectFacade::GetInstance(engine()).GetSelectPanel().Show();
}

// ---------------------------------------------------------------- SelectPanel

std::string SelectPanel::LockKey(bool normal, std::string_view name) {
  // LockKey(true, "Rabbit2") gives "NorMCRabbit2Lock", and LockKey(false, "Rabbit_Ab1") gives
  // "AbNorMCRabbit_Ab1Lock". The keys live in the players' preferences: with another format the
  // stored locks would no longer be found, and as a missing key reads as 0, every character would
  // count as unlocked for returning players.
  return std::string(normal ? "NorMC" : "AbNorMC") + std::string(name) + "Lock";
}

void SelectPanel::Start() {
  SceneController = frontend::SelectFacade::GetInstance(engine()).P_SceneController();
  BasePanel::Start();
  Hide();
  const Handle<burrow::Node> selectBtn = GetChild("SelectBtn_Inter");
  select = selectBtn ? selectBtn->GetComponent<Image>() : Handle<Image>();
  if (!select) throw EngineError("SelectPanel: \"SelectBtn_Inter\" has no image");
  // Index 0 is the face for an unlocked character, index 1 for a locked one. ShowFace relies on
  // that order and checks for an empty sprite when it needs one.
  selectSprites = {LoadSprite("UI/qd"), LoadSprite("UI/js")};
  unlockPanel = Node->FindChild("UnlockPanel");
  // Only logged, because SelectMC tests the handle and can unlock without this panel; the select
  // button's image above is required.
  if (!unlockPanel) log::Error("SelectPanel: no \"UnlockPanel\" directly under {}", Node->name());
  MC_Add(kCount, Names(kNormalNames), kCount, Names(kAbNormalNames));
}

// AddMainChar has to come before InitMCLock, which takes the key names from the nodes in the
// lists. The handlers keep the counts passed in here and not the list sizes, so CurrentList
// compares the two on each click.
void SelectPanel::MC_Add(std::int32_t norMCCount, const std::vector<std::string>& norChildName,
                         std::int32_t abNorMCCount, const std::vector<std::string>& AbNorChildName) {
  AddMainChar(norMCCount, norChildName, abNorMCCount, AbNorChildName);
  AddBtnOnClick("SelectBtn_Inter", [this, norMCCount, abNorMCCount] { SelectMC(norMCCount, abNorMCCount); });
  AddBtnOnClick("RightBtn_Inter", [this, norMCCount, abNorMCCount] { RightSlider(norMCCount, abNorMCCount); });
  AddBtnOnClick("LeftBtn_Inter", [this, norMCCount, abNorMCCount] { LeftSlider(norMCCount, abNorMCCount); });
  AddBtnOnClick("ReturnBtn_Inter", [this] {
    shell::SceneController& controller = Controller(SceneController);
    controller.SetScene(std::make_shared<shell::FacadeScene>("StartScene", controller), true);
  });
  InitMCLock(norMCCount, abNorMCCount);
}

void SelectPanel::AddMainChar(std::int32_t norChildCount, const std::vector<std::string>& norChildName,
                              std::int32_t AbNorChildCount, const std::vector<std::string>& AbNorChildName) {
  // Cleared first so that a second call replaces the line-up and does not append to it.
  NorMainChars_List.clear();
  AbNorMainChars_List.clear();
  World& world = engine().world();
  NorParents = world.Find("NormalMainChar");
  AbNorParents = world.Find("AbNormalMainChar");
  // A missing parent or character leaves an empty entry (logged by the search); the steps
  // that reach it fail on their own.
  const auto fill = [](std::vector<Handle<burrow::Node>>& list, const Handle<burrow::Node>& parent,
                       std::int32_t count, const std::vector<std::string>& names, const char* parentName) {
    if (!parent) log::Error("没有找到{}", parentName);
    // Stops at the shorter of count and names. A count of 5 with 3 names makes a list of 3, and
    // the first click that asks CurrentList for 5 then throws.
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(names.size()); ++i)
      list.push_back(parent ? shell::FindTool::ToFindChild(*parent, names[i]) : Handle<burrow::Node>());
  };
  fill(NorMainChars_List, NorParents, norChildCount, norChildName, "NormalMainChar");
  fill(AbNorMainChars_List, AbNorParents, AbNorChildCount, AbNorChildName, "AbNormalMainChar");
}

void SelectPanel::InitMCLock(std::int32_t norMCCount, std::int32_t abNorMCCount) {
  PrefsStore& prefs = Prefs(engine());
  // A missing flag reads as 1, so the table is written on the first visit and the flag is set to 0
  // along with it. Without this check every visit would lock again what the player has unlocked.
  if (prefs.GetInt("SelectOnce", 1) != 1) return;
  // One write for the whole table: a sync per key cost the first visit a visible hitch.
  PrefsStore::Batch batch(prefs);
  const auto lock = [&prefs](const std::vector<Handle<burrow::Node>>& list, std::int32_t count, bool normal) {
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(list.size()); ++i) {
      // The scene's node names decide the keys; an entry the search missed has none.
      if (!list[i]) continue;
      // The first of each list starts unlocked and the rest locked: Rabbit1 gets 0, Rabbit2 to
      // Rabbit5 get 1.
      prefs.SetInt(LockKey(normal, list[i]->name()), i == 0 ? 0 : 1);
    }
  };
  lock(NorMainChars_List, norMCCount, true);
  lock(AbNorMainChars_List, abNorMCCount, false);
  prefs.SetInt("SelectOnce", 0);
}

void SelectPanel::Update() { InitShowMainChar(); }

// Called every frame, but arranges the line-up once: it keeps returning until a type is chosen,
// then does its work and sets IsSelectMCType so that later frames do not undo the player's
// sliding.
void SelectPanel::InitShowMainChar() {
  if (IsSelectMCType) return;
  const frontend::SelectCharType type = CharTypePanel::SelectCharType(engine());
  if (type == frontend::SelectCharType::NotSelect) return;
  const bool normal = type == frontend::SelectCharType::Normal;
  std::vector<Handle<burrow::Node>>& chosen = normal ? NorMainChars_List : AbNorMainChars_List;
  std::vector<Handle<burrow::Node>>& other = normal ? AbNorMainChars_List : NorMainChars_List;
  // Starts at 1 because entry 0 is the one to show first, matching the initial MCIdex of 0.
  // Nothing here activates it, so the scene must hold it active.
  for (std::size_t i = 1; i < chosen.size(); ++i)
    if (chosen[i]) chosen[i]->SetActive(false);
  for (const Handle<burrow::Node>& character : other)
    if (character) character->SetActive(false);
  IsSelectMCType = true;
}

// Sets count only when a type has been chosen, so callers must test the returned pointer before
// using it. The pointer refers to the member list itself and holds no copy.
std::vector<Handle<burrow::Node>>* SelectPanel::CurrentList(std::int32_t norMCCount, std::int32_t abNorMCCount,
                                                            std::int32_t& count) {
  const frontend::SelectCharType type = CharTypePanel::SelectCharType(engine());
  if (type == frontend::SelectCharType::NotSelect) return nullptr;
  const bool normal = type == frontend::SelectCharType::Normal;
  std::vector<Handle<burrow::Node>>& list = normal ? NorMainChars_List : AbNorMainChars_List;
  count = normal ? norMCCount : abNorMCCount;
  // A count beyond the list would read past it.
  if (count <= 0 || count > static_cast<std::int32_t>(list.size()))
    throw EngineError("SelectPanel: " + std::to_string(count) + " characters asked of a list of " +
                      std::to_string(list.size()));
  return &list;
}

void SelectPanel::ShowFace(bool locked) {
  const auto& sprite = selectSprites[locked ? 1 : 0];
  if (!sprite) throw EngineError(std::string("SelectPanel: sprite ") + (locked ? "UI/js" : "UI/qd") + " not loaded");
  select->SetSprite(sprite);
}

void SelectPanel::Slide(std::int32_t step, std::int32_t norMCCount, std::int32_t abNorMCCount) {
  std::int32_t count = 0;
  std::vector<Handle<burrow::Node>>* list = CurrentList(norMCCount, abNorMCCount, count);
  if (!list) return;
  const bool normal = CharTypePanel::SelectCharType(engine()) == frontend::SelectCharType::Normal;
  // The old character is hidden before the index moves, which keeps a single entry active;
  // SelectMC finds the choice by that.
  if (MCIdex >= 0 && MCIdex < count) (*list)[MCIdex]->SetActive(false);
  MCIdex += step;
  // Wraps to the opposite end. With 5 characters, a step right from 4 gives 5 and lands on 0, and
  // a step left from 0 gives -1 and lands on 4.
  if (MCIdex > count - 1) MCIdex = 0;
  if (MCIdex < 0) MCIdex = count - 1;
  burrow::Node& shown = (*list)[MCIdex].Get();
  shown.SetActive(true);
  // A key that was never written reads as 0, so a character without an entry in the table counts
  // as unlocked.
  const bool locked = Prefs(engine()).GetInt(LockKey(normal, shown.name()), 0) != 0;
  if (step < 0 && normal && locked) log::Info("执行");
  ShowFace(locked);
}

void SelectPanel::RightSlider(std::int32_t norMCCount, std::int32_t abNorMCCount) {
  Slide(+1, norMCCount, abNorMCCount);
}

void SelectPanel::LeftSlider(std::int32_t norMCCount, std::int32_t abNorMCCount) {
  Slide(-1, norMCCount, abNorMCCount);
}

// A locked character takes two clicks: the first removes the lock and requests the advert, the
// second finds the key at 0 and starts the battle. An unlocked one starts it at once.
void SelectPanel::SelectMC(std::int32_t norMCCount, std::int32_t abNorMCCount) {
  std::int32_t count = 0;
  std::vector<Handle<burrow::Node>>* list = CurrentList(norMCCount, abNorMCCount, count);
  if (!list) return;
  const bool normal = CharTypePanel::SelectCharType(engine()) == frontend::SelectCharType::Normal;
  // The character on show: the one active entry.
  burrow::Node* shown = nullptr;
  // Goes by what is active in the scene and not by MCIdex, so the character picked is the one the
  // player sees. Missing entries are skipped, and with nothing on show the click has no effect.
  for (std::int32_t j = 0; j < count && !shown; ++j)
    if ((*list)[j] && (*list)[j]->activeSelf()) shown = &(*list)[j].Get();
  if (!shown) return;
  PrefsStore& prefs = Prefs(engine());
  const std::string key = LockKey(normal, shown->name());
  if (prefs.GetInt(key, 0) == 0) {
    (normal ? NorMC(engine()) : AbNorMC(engine())) = shown->name();
    log::Info("SelectPanel.{} = {}", normal ? "NorMC" : "AbNorMC", shown->name());
    // The name is stored before the scene is switched, so it is already in place when the battle
    // reads it.
    shell::SceneController& controller = Controller(SceneController);
    controller.SetScene(std::make_shared<shell::FacadeScene>("BattleScene", controller), true);
    return;
  }
  // Unlocked for good before, and whatever comes of, the advert.
  prefs.SetInt(key, 0);
  // The button changes its face here because ShowFace otherwise runs only on a slide, and the same
  // character stays on show.
  ShowFace(false);
  if (unlockPanel) unlockPanel->SetActive(true);
  native_calls::Interstitial(engine());
  log::Info("解锁");
}

// The handles are dropped because their nodes belong to the scene being left, and the music
// carried over from the start screen stops here.
void SelectPanel::End() {
  shell::ClearUIRegistry(engine());
  NorMainChars_List.clear();
  AbNorMainChars_List.clear();
  shell::AudioManager::GetInstance(engine())->StopMusic();
}

}  // namespace burrow::frontend
