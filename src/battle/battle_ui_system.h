// The battle's panels: the HUD and the five overlays above it, which template each comes from
// and the order in which they are built, started, updated and ended. It is also the HUD the
// characters see (match::IHud): the tip line, the prompt, the door buttons, pause and results.
#pragma once

#include "match/match_offers.h"
#include "shell/flow/base_system.h"
#include "shell/panels/base_panel.h"

#include <memory>
#include <string>

namespace burrow::match {
class MatchState;
}
namespace burrow::panels {
class MainPanel;
}
namespace burrow::shell {
class SceneController;
}

namespace burrow::progress {
class MatchRecords;
}

namespace burrow::battle {

class UISystem : public shell::BaseSystem, public match::IHud {
 public:
  // `controller` is the entry node's, which the overlays lead back to the menus with.
  UISystem(Engine& engine, match::MatchState& match, shell::SceneController* controller);
  ~UISystem() override;

  void Start() override;
  void Update() override;
  // Only the HUD and the closing game-over panel have a teardown.
  void End() override;

  // EngineError while the HUD is not built.
  panels::MainPanel& Hud() const;

  void ShowTip(const std::string& text) override;
  void ShowShapeShiftPrompt(bool shown) override;
  void ShowDoorButton(match::DoorButton button, bool shown) override;
  std::string& DoorName() override;
  void ShowPause() override;
  // Counts the match in the player's records first (one store transaction); a win that set a
  // best time shows the 新纪录 badge on its panel.
  void ShowResult(match::MatchResult result) override;
  void ShowEntryCue(const std::string& count) override;
  void OpeningTipEnded() override;
  Handle<Node> Button(bool onPausePanel, const std::string& name) const override;

  // Each made by its module's maker: the HUD and the five overlays of the battle panels.
  std::unique_ptr<shell::BasePanel> MainPanel;
  std::unique_ptr<shell::BasePanel> PausePanel;
  std::unique_ptr<shell::BasePanel> GameOverPanel;
  std::unique_ptr<shell::BasePanel> GameWinPanel;
  std::unique_ptr<shell::BasePanel> GameTipsPanel;
  std::unique_ptr<shell::BasePanel> VictoryPanel;

 private:
  // What a panel needs from the battle before it starts.
  void Prepare(shell::BasePanel& panel);
  // Rasterises the glyphs of what the panels will show (their texts, the tips, the clock's
  // and the seeker cue's digits) as the battle starts, not in the frame each first shows.
  void WarmGlyphs();
  // True when the finished match set a new best time.
  bool RecordResult(match::MatchResult result);

  match::MatchState& match_;
  shell::SceneController* controller_;
  // Read as the battle starts, not in the frame the match is decided in.
  std::unique_ptr<progress::MatchRecords> records_;
};

}  // namespace burrow::battle
