// The select scene's three stages, side by side in one scene and switched by their canvas
// groups: mode and weather, character type, and the character (with its locks). The
// engine's statics here carry the choices into the battle.
#pragma once

#include "frontend/selection.h"
#include "progress/difficulty.h"
#include "shell/panels/base_panel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {
class Dropdown;
class Engine;
class Image;
struct Sprite;
}  // namespace burrow

namespace burrow::shell {
class SceneController;
}

namespace burrow::frontend {

// Stage 1: mode buttons, the weather dropdown and the difficulty (轻松, 普通, 困难), which
// the preferences store keeps from one visit to the next.
class GameModePanel : public shell::BasePanel {
 public:
  using BasePanel::BasePanel;
  void Start() override;  // resets mode and weather; shows the kept difficulty

  // Stores the level and marks its button.
  void ChooseDifficulty(progress::Difficulty level);

  // Values 0..2 choose Sunny, Rainy, Snow; anything else is ignored.
  void WeatherChangeEvent(std::int32_t value);

  // The hand-offs to the battle, one per engine.
  static frontend::GameModeType& GameModeType(Engine& engine);  // NotSelect until a mode is chosen
  Handle<burrow::Dropdown> Weather;
  static frontend::WeatherType& WeatherType(Engine& engine);  // Sunny until chosen

 private:
  void ChooseMode(frontend::GameModeType mode);
  void ShowDifficulty(progress::Difficulty level);
};

// Stage 2: normal or abnormal rabbits.
class CharTypePanel : public shell::BasePanel {
 public:
  using BasePanel::BasePanel;
  void Start() override;  // hidden; resets the type

  static frontend::SelectCharType& SelectCharType(Engine& engine);  // one per engine

 private:
  void ChooseType(frontend::SelectCharType type);
};

// Stage 3: browse the five characters of the chosen list, unlock a locked one (for an
// interstitial advert), start the battle with an unlocked one.
class SelectPanel : public shell::BasePanel {
 public:
  static constexpr std::int32_t kCount = 5;
  static constexpr std::array<std::string_view, kCount> kNormalNames = {"Rabbit1", "Rabbit2", "Rabbit3",
                                                                        "Rabbit4", "Rabbit5"};
  static constexpr std::array<std::string_view, kCount> kAbNormalNames = {
      "Rabbit_Ab1", "Rabbit_Ab2", "Rabbit_Ab3", "Rabbit_Ab4", "Rabbit_Ab5"};
  // "No character of this list chosen": an ordinary string.
  static constexpr std::string_view kNone = "null";

  using BasePanel::BasePanel;
  void Start() override;   // hidden
  void Update() override;  // arranges the line-up once a type is chosen
  void End() override;     // closes the scene: clears the registry, stops the music

  void AddMainChar(std::int32_t norChildCount, const std::vector<std::string>& norChildName,
                   std::int32_t AbNorChildCount, const std::vector<std::string>& AbNorChildName);
  void MC_Add(std::int32_t norMCCount, const std::vector<std::string>& norChildName, std::int32_t abNorMCCount,
              const std::vector<std::string>& AbNorChildName);
  void InitMCLock(std::int32_t norMCCount, std::int32_t abNorMCCount);
  void InitShowMainChar();
  void LeftSlider(std::int32_t norMCCount, std::int32_t abNorMCCount);
  void RightSlider(std::int32_t norMCCount, std::int32_t abNorMCCount);
  void SelectMC(std::int32_t norMCCount, std::int32_t abNorMCCount);

  // "NorMC" + name + "Lock" or "AbNorMC" + name + "Lock".
  static std::string LockKey(bool normal, std::string_view name);

  shell::SceneController* SceneController = nullptr;
  std::vector<Handle<burrow::Node>> NorMainChars_List;
  Handle<burrow::Node> NorParents;
  std::vector<Handle<burrow::Node>> AbNorMainChars_List;
  Handle<burrow::Node> AbNorParents;
  std::int32_t MCIdex = 0;
  bool IsSelectMCType = false;
  // The chosen character of each list, kNone until chosen; one per engine.
  static std::string& NorMC(Engine& engine);
  static std::string& AbNorMC(Engine& engine);
  Handle<burrow::Image> select;
  std::array<std::shared_ptr<const burrow::Sprite>, 2> selectSprites;
  Handle<burrow::Node> unlockPanel;

 private:
  // The browsed list and its count; nullptr while no type is chosen.
  std::vector<Handle<burrow::Node>>* CurrentList(std::int32_t norMCCount, std::int32_t abNorMCCount,
                                                 std::int32_t& count);
  void Slide(std::int32_t step, std::int32_t norMCCount, std::int32_t abNorMCCount);
  void ShowFace(bool locked);
};

}  // namespace burrow::frontend
