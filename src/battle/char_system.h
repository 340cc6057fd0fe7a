// The rules of a match: set-up in the chosen mode and weather, the characters through the
// builders, the opening tip, the per-frame order of each mode and the meaning of the countdown.
#pragma once

#include "battle/builders.h"
#include "shell/flow/base_system.h"

#include <memory>
#include <string>
#include <vector>

namespace burrow::timeline {
class PlayableDirector;
}
namespace burrow::match {
class MatchState;
class IPlayerControls;
}

namespace burrow::battle {

class BattleFacade;

class CharSystem : public shell::BaseSystem, public std::enable_shared_from_this<CharSystem> {
 public:
  // The characters it builds play in `match`, which outlives this system.
  // Made by `facade`, the battle's director, which outlives it and holds the HUD's tip line.
  CharSystem(Engine& engine, match::MatchState& match, const BattleFacade& facade);
  ~CharSystem() override;

  void Start() override;
  // Runs the mode's routine: Update_Catch or Update_Hide, nothing for another mode.
  void Update() override;
  // Empties the level tables and the hand-off statics, so the next match starts clean.
  void End() override;

  // What the countdown's end means in each mode.
  void Win_HideCallBack();
  void GameOver_CatchCallBack();

  std::shared_ptr<IMainChar> MainChar;
  std::shared_ptr<IEnemy> Enemy;  // none in a Hide match until it enters
  std::unique_ptr<match::IPlayerControls> Controls;  // the player's, which the HUD presses
  NodeList ShiftingObjs;          // every node tagged "ShapeShifting"
  std::vector<std::string> SSONames;
  Handle<timeline::PlayableDirector> Director;
  Handle<burrow::Node> StartTimer;  // shown only in Catch mode
  Handle<burrow::Node> RainyDay;
  Handle<burrow::Node> SnowDay;
  float StartTipTimer = 0;
  float StartTipTime = 0;  // 10 (Hide) or 5 (Catch)
  bool IsShowTip = false;  // the opening tip has ended
  float AIShowTimer = 0;
  float AIShowTime = 20;  // the opponent enters a Hide match after this
  bool IsShowAI = false;
  bool IsTipLightDisappear = false;
  bool IsCatchShown = false;  // the caught hider's burst and the camera's turn, once
  bool IsGrabShown = false;   // the seeker's grab, the rabbit's flinch and the camera's turn, once

  void AddShiftingObjs();
  void AddSSONames();
  void GetMC();
  void RandomGetEnemy();
  void WeatherChange(std::int32_t weather);
  void Start_Hide();
  void Start_Catch();
  void StartTips_Hide();
  void StartTips_Catch();
  void ShowAI();
  void TipLightDisappear();
  void MainCharBecomingBehaviour_Hide();
  void MainCharBehaviour_Catch();
  void AIBehaviour_Catch();
  void AIBehaviour_Hide();
  void Update_Hide();
  void Update_Catch();
  // The end's moments, the frame the catch or the touch happens; they change nothing of it.
  void ShowCatch();
  void ShowGrab();

 private:
  // The opening tip of either mode: `key` is written every frame until `StartTipTime` has passed.
  void StartTips(std::string_view key);
  // The tip's text, with the seeker's entry as this match's level has it.
  std::string OpeningTip(std::string_view key) const;
  void TakeDifficulty();
  // The countdown's end calls `handler` on this match's system, if it is still alive.
  void InstallTimeOverCallBack(void (CharSystem::*handler)());

  match::MatchState& match_;
  const BattleFacade& facade_;
  BuilderManager& builders_;  // the engine's, which outlives every match
};

}  // namespace burrow::battle
