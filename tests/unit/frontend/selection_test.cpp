// The select scene's three stages: the statics they reset and set, the weather values, the
// lock table, browsing, unlocking and the hand-off to the battle.
#include "frontend_fixture.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

#include <gmock/gmock.h>

#include <limits>

namespace burrow::frontend::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A panel counts as shown when it is both fully opaque and takes input; failing either one makes
// it hidden here.
bool Shown(const shell::BasePanel& panel) {
  return panel.P_CanvasGroup()->alpha() == 1.0f && panel.P_CanvasGroup()->blocksRaycasts();
}

class SelectionTest : public FrontendTest {
 protected:
  // Mode, then type; the line-up is arranged on the next frame.
  void ChooseUpToCharacters(const char* mode, const char* type) {
    EnterSelectScene();
    Click("GameModePanel", mode);
    Click("CharTypePanel", type);
    Frames(1);
  }
  // Path of the sprite on the select button, or an empty string when it has none. In these tests
  // "UI/js" goes with a locked character and "UI/qd" with one that can be played.
  std::string Face() { return Select().select->sprite() ? Select().select->sprite()->path : ""; }
  // In the table 0 is unlocked and 1 is locked. The default of -7 is neither, so a key that was
  // not written cannot pass for either state.
  std::int32_t Lock(const std::string& key) { return prefs_->GetInt(key, -7); }
};

TEST_F(SelectionTest, StaticsStartAsAFreshProcessHasThemAndEachVisitResetsModeWeatherAndType) {
  EXPECT_EQ(GameModePanel::GameModeType(engine_), GameModeType::NotSelect);
  EXPECT_EQ(GameModePanel::WeatherType(engine_), WeatherType::Sunny);
  EXPECT_EQ(CharTypePanel::SelectCharType(engine_), SelectCharType::NotSelect);
  EXPECT_EQ(SelectPanel::NorMC(engine_), "null");
  EXPECT_EQ(SelectPanel::AbNorMC(engine_), "null");
  EXPECT_EQ(static_cast<int>(GameModeType::Hide), 2);
  // The number matters: the dropdown reports weather by position, and position 2 has to mean Snow.
  EXPECT_EQ(static_cast<int>(WeatherType::Snow), 2);
  EXPECT_EQ(static_cast<int>(SelectCharType::AbNormal), 2);

  // An earlier visit's choices; the names belong to the battle and stay.
  GameModePanel::GameModeType(engine_) = GameModeType::Catch;
  // Set before the scene is entered, so the defaults seen afterwards must come from the visit
  // itself and not from a fresh engine.
  GameModePanel::WeatherType(engine_) = WeatherType::Rainy;
  CharTypePanel::SelectCharType(engine_) = SelectCharType::Normal;
  SelectPanel::NorMC(engine_) = "Rabbit2";
  EnterSelectScene();
  EXPECT_EQ(GameModePanel::GameModeType(engine_), GameModeType::NotSelect);
  EXPECT_EQ(GameModePanel::WeatherType(engine_), WeatherType::Sunny);
  EXPECT_EQ(CharTypePanel::SelectCharType(engine_), SelectCharType::NotSelect);
  EXPECT_EQ(SelectPanel::NorMC(engine_), "Rabbit2");
  EXPECT_EQ(Mode().Weather->value(), 0);  // the template shows Sunny, as the value says
  EXPECT_THAT(log_.Matching("[error]"), IsEmpty());
}

TEST_F(SelectionTest, StartMusicCarriesOnIntoTheSelectSceneAndReplacesAnyOtherClip) {
  Frames(1);
  shell::AudioManager& audio = *shell::AudioManager::GetInstance(engine_);
  audio.StopMusic();
  // A clip other than the start music, at a volume other than full, so that both the swap of clip
  // and the return to 1.0 can be seen after the scene change.
  audio.PlayMusic("Audios/GameWin");
  audio.SetMusicVolume(0.3f);
  EnterSelectScene();
  EXPECT_TRUE(log_.Contains("[info] 正在播放的音乐名字GameWin"));
  EXPECT_EQ(audio.MusicClipName(), "StartSceneBg");
  EXPECT_TRUE(audio.MusicIsPlaying());
  EXPECT_FLOAT_EQ(audio.MusicAudio->volume(), 1.0f);
}

TEST_F(SelectionTest, WeatherFollowsTheDropdownAndIgnoresValuesOutsideTheThree) {
  EnterSelectScene();
  Dropdown& weather = *Mode().Weather;
  weather.SetValue(1);
  EXPECT_EQ(GameModePanel::WeatherType(engine_), WeatherType::Rainy);
  weather.SetValue(2);
  EXPECT_EQ(GameModePanel::WeatherType(engine_), WeatherType::Snow);
  // Reports the dropdown itself never makes (it clamps), straight to the handler.
  for (const std::int32_t outside : {3, -1, 1000, std::numeric_limits<std::int32_t>::min()}) {
    // Snow stands from the step before, so a handler that fell back to Sunny for an unknown value
    // would be caught.
    Mode().WeatherChangeEvent(outside);
    EXPECT_EQ(GameModePanel::WeatherType(engine_), WeatherType::Snow) << outside;
  }
  weather.SetValue(0);
  EXPECT_EQ(GameModePanel::WeatherType(engine_), WeatherType::Sunny);
}

TEST_F(SelectionTest, StagesFollowEachOtherAndTheLineUpShowsTheFirstOfTheChosenList) {
  EnterSelectScene();
  const auto& system = *frontend::SelectFacade::GetInstance(engine_).SelectSystem;
  EXPECT_TRUE(Shown(*system.GameModePanel));
  EXPECT_FALSE(Shown(*system.CharTypePanel));
  EXPECT_FALSE(Shown(*system.SelectPanel));
  // Five normal and five abnormal characters.
  EXPECT_EQ(ActiveCharacters().size(), 10u);  // all stand until a type is chosen

  // Before a type, the character panel's buttons do nothing.
  Select().RightSlider(5, 5);
  Select().SelectMC(5, 5);
  // Had the right button worked, the index would have moved on from 0.
  EXPECT_EQ(Select().MCIdex, 0);
  EXPECT_EQ(ActiveCharacters().size(), 10u);

  Click("GameModePanel", "Hide_Inter");
  EXPECT_EQ(GameModePanel::GameModeType(engine_), GameModeType::Hide);
  EXPECT_FALSE(Shown(*system.GameModePanel));
  EXPECT_TRUE(Shown(*system.CharTypePanel));
  Click("CharTypePanel", "AbNormal_Inter");
  EXPECT_EQ(CharTypePanel::SelectCharType(engine_), SelectCharType::AbNormal);
  EXPECT_FALSE(Shown(*system.CharTypePanel));
  EXPECT_TRUE(Shown(*system.SelectPanel));
  // The click has recorded the type and swapped the panels, but the line-up is untouched until the
  // character panel's next update. Code that reads the active characters straight after the click
  // would still see the old line-up, which is why the helper above ends with a frame.
  EXPECT_FALSE(Select().IsSelectMCType);
  Frames(1);
  EXPECT_TRUE(Select().IsSelectMCType);
  EXPECT_THAT(ActiveCharacters(), ElementsAre("Rabbit_Ab1"));
}

TEST_F(SelectionTest, FirstLaunchWritesTheLockTableOnceAndLaterVisitsLeaveIt) {
  EnterSelectScene();
  // Zero marks the table as written; before the first visit this would read -7.
  EXPECT_EQ(Lock("SelectOnce"), 0);
  for (int i = 0; i < 5; ++i) {
    // Just the first character of either list starts unlocked, so i = 0 expects 0 and the other
    // four expect 1.
    EXPECT_EQ(Lock(SelectPanel::LockKey(true, SelectPanel::kNormalNames[i])), i == 0 ? 0 : 1) << i;
    EXPECT_EQ(Lock(SelectPanel::LockKey(false, SelectPanel::kAbNormalNames[i])), i == 0 ? 0 : 1) << i;
  }
  // The key is the list's prefix, the character's name and "Lock"; the first argument picks the
  // prefix, NorMC for true and AbNorMC for false.
  EXPECT_EQ(SelectPanel::LockKey(false, "Rabbit_Ab3"), "AbNorMCRabbit_Ab3Lock");

  // Unlocks Rabbit3 by hand as a marker. If the second visit wrote the table again, this key would
  // be back at 1.
  prefs_->SetInt("NorMCRabbit3Lock", 0);
  Click("SelectPanel", "ReturnBtn_Inter");
  FramesUntil([&] { return ActiveScene() == "StartScene"; });
  Frames(1);
  Click("StartPanel", "StartBtn_Inter");
  FramesUntil([&] { return ActiveScene() == "SelectScene"; });
  Frames(1);
  EXPECT_EQ(Lock("NorMCRabbit3Lock"), 0);
  // The untouched neighbour is still locked, so the second visit did not unlock the table either.
  EXPECT_EQ(Lock("NorMCRabbit2Lock"), 1);
  EXPECT_EQ(SelectPanel::NorMC(engine_), "null");  // the return button chose nothing
}

TEST_F(SelectionTest, BrowsingWrapsAroundBothWaysAndTheSelectButtonShowsTheLock) {
  ChooseUpToCharacters("Catch_Inter", "Normal_Inter");
  // Makes Rabbit4 the one unlocked character besides Rabbit1, and does it by absence instead of a
  // stored 0.
  prefs_->DeleteKey("NorMCRabbit4Lock");  // a deleted key counts as unlocked

  struct Step {
    const char* button;
    const char* shown;
    const char* face;
  };
  // Browsing starts at Rabbit1, so the first left step wraps from index 0 to 4 and the right step
  // after it wraps back to 0. Of the three left steps two land on locked Rabbit5 and one on
  // unlocked Rabbit4, which gives the two info lines counted after the loop; right steps onto
  // locked Rabbit2, Rabbit3 and Rabbit5 add none.
  const Step steps[] = {
      {"LeftBtn_Inter", "Rabbit5", "UI/js"},  {"RightBtn_Inter", "Rabbit1", "UI/qd"},
      {"RightBtn_Inter", "Rabbit2", "UI/js"}, {"RightBtn_Inter", "Rabbit3", "UI/js"},
      {"RightBtn_Inter", "Rabbit4", "UI/qd"}, {"RightBtn_Inter", "Rabbit5", "UI/js"},
      {"RightBtn_Inter", "Rabbit1", "UI/qd"}, {"LeftBtn_Inter", "Rabbit5", "UI/js"},
      {"LeftBtn_Inter", "Rabbit4", "UI/qd"},
  };
  for (const Step& step : steps) {
    Click("SelectPanel", step.button);
    // Comparing the whole list also proves that the character shown before was switched off.
    EXPECT_THAT(ActiveCharacters(), ElementsAre(step.shown)) << step.button << " to " << step.shown;
    EXPECT_EQ(Face(), step.face) << step.shown;
  }
  // Left onto a locked normal character says so.
  EXPECT_EQ(log_.Matching("[info] 执行").size(), 2u);
  EXPECT_THAT(log_.Matching("[error]"), IsEmpty());
}

TEST_F(SelectionTest, SelectingALockedCharacterUnlocksItShowsTheNoticeAndRequestsOneAdvert) {
  ChooseUpToCharacters("Hide_Inter", "AbNormal_Inter");
  // Two steps right lead from Rabbit_Ab1 to Rabbit_Ab3, which the first launch left locked.
  Click("SelectPanel", "RightBtn_Inter");
  Click("SelectPanel", "RightBtn_Inter");
  EXPECT_THAT(ActiveCharacters(), ElementsAre("Rabbit_Ab3"));
  EXPECT_EQ(Face(), "UI/js");
  // Forgets the calls made on the way here, so the counts below belong to the select click alone.
  phone_.Clear();

  Click("SelectPanel", "SelectBtn_Inter");
  EXPECT_EQ(Lock("AbNorMCRabbit_Ab3Lock"), 0);
  // The neighbour stays locked: the click unlocks the character on show and no other.
  EXPECT_EQ(Lock("AbNorMCRabbit_Ab4Lock"), 1);
  EXPECT_EQ(Face(), "UI/qd");
  ASSERT_TRUE(Select().unlockPanel);
  EXPECT_TRUE(Select().unlockPanel->activeSelf());
  EXPECT_EQ(phone_.CountOf("ChaPing"), 1);
  // The advert is the one call of any kind that reached the phone.
  EXPECT_EQ(phone_.calls().size(), 1u);
  EXPECT_TRUE(log_.Contains("[info] 解锁"));
  // The first click spends itself on unlocking. No name is chosen yet, so the battle cannot start
  // with this character until a second click.
  EXPECT_EQ(SelectPanel::AbNorMC(engine_), "null");
  // The notice pauses the game until it is closed; the scene stays.
  Frames(10);
  EXPECT_EQ(engine_.time().timeScale(), 0.0f);
  EXPECT_EQ(ActiveScene(), "SelectScene");
  // Pressed as a pointer click on the button found by name in the world, while the game is still
  // paused; closing must therefore work at time scale 0.
  engine_.world().Find("CloseUnlockBtn")->GetComponent<Button>()->OnPointerClick({});
  EXPECT_EQ(engine_.time().timeScale(), 1.0f);
  EXPECT_FALSE(Select().unlockPanel->activeSelf());
  EXPECT_TRUE(log_.Contains("[info] UnlockPanel"));

  // Now it plays: exactly one name set, the battle loads through the loading screen.
  Click("SelectPanel", "SelectBtn_Inter");
  EXPECT_EQ(SelectPanel::AbNorMC(engine_), "Rabbit_Ab3");
  EXPECT_EQ(SelectPanel::NorMC(engine_), "null");
  // Still 1 from the unlocking: selecting the character once it is unlocked requests no further
  // advert.
  EXPECT_EQ(phone_.CountOf("ChaPing"), 1);
  EXPECT_TRUE(log_.Contains("loading scene BattleScene"));
  FramesUntil([&] { return ActiveScene() == "BattleScene"; }, 1200);
}

TEST_F(SelectionTest, SelectingAnUnlockedCharacterSetsOneNameAndLoadsTheBattle) {
  ChooseUpToCharacters("Catch_Inter", "Normal_Inter");
  Click("SelectPanel", "SelectBtn_Inter");
  // Rabbit1 is unlocked from the first launch, so a single click is enough. Exactly one of the two
  // names is set, and the other keeps its "null" text.
  EXPECT_EQ(SelectPanel::NorMC(engine_), "Rabbit1");
  EXPECT_EQ(SelectPanel::AbNorMC(engine_), "null");
  EXPECT_EQ(phone_.CountOf("ChaPing"), 0);
  EXPECT_FALSE(Select().unlockPanel->activeSelf());
  // The select scene ended: the registry is clear and the music stopped.
  EXPECT_TRUE(shell::UIWidgetTool::GetInstance(engine_)->AllChild.empty());
  // No frame has run since the click, so the registry and the music are dealt with during the
  // click itself, before the battle scene is active.
  EXPECT_FALSE(shell::AudioManager::GetInstance(engine_)->MusicIsPlaying());
  FramesUntil([&] { return ActiveScene() == "BattleScene"; }, 1200);
}

}  // namespace
}  // namespace burrow::frontend::testing
