/*
 * Builds the battle's panels, wires them to the match and shows on them what the match reports.
 * Start makes, prepares and starts the panels one after another, and only then links the overlays
 * to each other, since that needs the whole set. Calls from the match arrive through match_.Hud,
 * and those meant for the HUD go by Hud(), which raises an error when it is missing. The mode
 * chosen in the select scene decides whether coach marks appear and whether a result is recorded.
 * ShowResult records before it shows, because the badge on the panel depends on the record.
 */
#include "battle/battle_ui_system.h"

#include "battle/play_again.h"
#include "frontend/select_panels.h"
#include "match/match_state.h"
#include "panels/main_panel.h"
#include "panels/overlay_panels.h"
#include "platform/engine/node.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/button.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "shell/panels/find_tool.h"
#include "progress/match_records.h"
#include "shell/flow/facades.h"
#include "shell/flow/scene_systems.h"

#include <optional>
#include <vector>

namespace burrow::battle {

using shell::Existing;
using shell::UsePanel;

namespace {

// The mode the select scene handed this match, as the records and the guide count it.
std::optional<progress::MatchMode> PlayedMode(Engine& engine) {
  // NotSelect falls out of the switch to the empty result, which Start and RecordResult both test
  // for.
  switch (frontend::GameModePanel::GameModeType(engine)) {
    case frontend::GameModeType::Catch: return progress::MatchMode::Catch;
    case frontend::GameModeType::Hide: return progress::MatchMode::Hide;
    case frontend::GameModeType::NotSelect: break;
  }
  return std::nullopt;
}

}  // namespace

UISystem::UISystem(Engine& engine, match::MatchState& match, shell::SceneController* controller)
    : BaseSystem(engine), match_(match), controller_(controller) {}

void UISystem::Start() {
  PATH = "BattleScenePanel/";
  match_.Hud = this;
  // Each panel starts before the next is built: the HUD starts with no overlays around.
  const std::pair<std::unique_ptr<shell::BasePanel>*, const char*> roster[] = {
      {&MainPanel, "MainPanel"},         {&PausePanel, "PausePanel"},       {&GameOverPanel, "GameOverPanel"},
      {&GameWinPanel, "GameWinPanel"},   {&GameTipsPanel, "GameTipsPanel"}, {&VictoryPanel, "VictoryPanel"}};
  for (const auto& [panel, name] : roster) {
    *panel = shell::MakePanel(PATH + name, Canvas);
    // Prepare must come before Start, so that the panel already holds the match, the scene
    // controller or the play-again callback when it starts.
    Prepare(**panel);
    (*panel)->Start();
  }
  const std::vector<shell::BasePanel*> overlays{PausePanel.get(), GameOverPanel.get(), GameWinPanel.get(),
                                                VictoryPanel.get(), GameTipsPanel.get()};
  // Panels that lead back to the menus get the full list of overlays, themselves included. The
  // cast is null for the others, which are passed over.
  for (shell::BasePanel* overlay : overlays)
    if (auto* menuReturn = dynamic_cast<panels::MenuReturnPanel*>(overlay)) menuReturn->Overlays = overlays;
  if (const std::optional<progress::MatchMode> mode = PlayedMode(engine())) Hud().ShowCoachMarks(*mode);
  // Without a store there are no records, and RecordResult then reports no new best.
  if (match_.Prefs) records_ = std::make_unique<progress::MatchRecords>(*match_.Prefs);
  WarmGlyphs();
}

void UISystem::WarmGlyphs() {
  constexpr std::string_view kDigits = "0123456789:";
  for (const auto* panel : {&MainPanel, &PausePanel, &GameOverPanel, &GameWinPanel, &GameTipsPanel, &VictoryPanel}) {
    if (!*panel || !(*panel)->Node) continue;
    // Each text is warmed with the string it holds now. Texts that change during the match need
    // their coming characters named as well: the seeker cue's labels, the tip line and the clock.
    for (const Handle<Text>& text : (*panel)->Node->GetComponentsInChildren<Text>(true)) {
      text->WarmGlyphs(text->text());
      const Node* parent = text->node().parent();
      if (parent && parent->name() == "SeekerCue") text->WarmGlyphs(kDigits);  // the seconds to the seeker
    }
  }
  panels::MainPanel& hud = Hud();
  if (hud.TipMessage)
    for (const auto& [key, tip] : match_.Tips.TipMsgs()) hud.TipMessage->WarmGlyphs(tip);
  if (hud.CountDown) hud.CountDown->WarmGlyphs(kDigits);
}

// Defined here because the header only declares MatchRecords, and destroying records_ needs the
// full type.
UISystem::~UISystem() = default;

void UISystem::Prepare(shell::BasePanel& panel) {
  // The three casts are independent, so a panel that is several of these kinds gets the settings
  // of each.
  if (auto* hud = dynamic_cast<panels::MainPanel*>(&panel)) hud->Match = &match_;
  if (auto* menuReturn = dynamic_cast<panels::MenuReturnPanel*>(&panel)) menuReturn->SceneController = controller_;
  if (auto* result = dynamic_cast<panels::ResultPanel*>(&panel))
    result->PlayAgainCallBack = [controller = controller_] {
      // The callback holds a copy of the controller pointer, not the system, and a null one is
      // reported only when the player asks to play again.
      if (!controller) throw EngineError("the battle has no scene controller to play again with");
      PlayAgain(*controller);
    };
}

void UISystem::Update() {
  UsePanel(MainPanel).Update();
  UsePanel(PausePanel).Update();
  UsePanel(GameOverPanel).Update();
  UsePanel(GameWinPanel).Update();
  UsePanel(GameTipsPanel).Update();
  UsePanel(VictoryPanel).Update();
}

void UISystem::End() {
  UsePanel(MainPanel).End();
  UsePanel(GameOverPanel).End();
}

panels::MainPanel& UISystem::Hud() const {
  // A panel of another type casts to null and is reported just like one that is absent.
  return Existing(dynamic_cast<panels::MainPanel*>(MainPanel.get()), "the battle HUD");
}

void UISystem::ShowTip(const std::string& text) { Hud().TipMessage->SetText(text); }
void UISystem::ShowShapeShiftPrompt(bool shown) { Hud().BecomeObj->SetActive(shown); }

void UISystem::ShowDoorButton(match::DoorButton button, bool shown) {
  if (button == match::DoorButton::Open) Hud().OpenDoorBtn->node().SetActive(shown);
  if (button == match::DoorButton::Close) Hud().CloseDoorBtn->node().SetActive(shown);
}

// This is a reference into the HUD panel, so the caller can write the name as well as read it. It
// is valid only while that panel lives.
std::string& UISystem::DoorName() { return Hud().DoorName; }

void UISystem::ShowPause() { panels::FadeInAndFreeze(Existing(PausePanel.get(), "the pause panel")); }

void UISystem::ShowResult(match::MatchResult result) {
  // What this ends in the store (the record, the guide's "seen") is synced on the store's own
  // thread: the disk would otherwise hold up the frame the match is decided in.
  std::optional<PrefsStore::Batch> saving;
  // The batch stays open until the function returns, so it covers both RecordResult and
  // EndCoachMarks. Without a store none is opened.
  if (match_.Prefs) saving.emplace(*match_.Prefs, PrefsStore::Saving::InBackground);
  const bool newBest = RecordResult(result);
  // Win picks the win panel, and every other result the game-over one.
  shell::BasePanel* panel = result == match::MatchResult::Win ? GameWinPanel.get() : GameOverPanel.get();
  shell::BasePanel& shown = Existing(panel, result == match::MatchResult::Win ? "the win panel" : "the game-over panel");
  // The badge is set both ways, so one left visible in the template is hidden when there is no new
  // best. A panel without the node is passed over.
  if (const Handle<Node> badge = shown.Node->FindChild("NewRecord")) badge->SetActive(newBest);
  if (MainPanel) Hud().EndCoachMarks();
  panels::FadeInAndFreeze(shown);
}

bool UISystem::RecordResult(match::MatchResult result) {
  const std::optional<progress::MatchMode> mode = PlayedMode(engine());
  // Losses are recorded too. A result of None is not, nor is a match without a mode or a store.
  if (!records_ || !mode || result == match::MatchResult::None) return false;
  return records_->Add({*mode, match_.Level, result == match::MatchResult::Win, match_.MatchTime}).newBest;
}

void UISystem::OpeningTipEnded() {
  // The HUD is tested first because Hud() would raise an error where there is simply nothing to
  // end.
  if (MainPanel) Hud().EndCoachMarks();
}

void UISystem::ShowEntryCue(const std::string& count) {
  // Shorter than a second, so cues that come a second apart each fade out before the next.
  constexpr float kCueSeconds = 0.9f;
  const Handle<Node> cue = shell::FindTool::ToFindChild(Hud().P_Node().Get(), "SeekerCue");
  if (!cue) return;  // the search said so
  for (const char* label : {"Count", "Shade"})
    if (const Handle<Node> text = shell::FindTool::ToFindChild(cue.Get(), label)) text->GetComponent<Text>()->SetText(count);
  const Handle<CanvasGroup> group = cue->GetComponent<CanvasGroup>();
  if (!group) throw EngineError("the HUD's \"SeekerCue\" has no canvas group");
  // An earlier cue leaves the group at alpha 0, so it is raised to full before the new fade
  // starts.
  group->SetAlpha(1);
  tween::Fade(*group, 0.0f, kCueSeconds);
}

Handle<Node> UISystem::Button(bool onPausePanel, const std::string& name) const {
  const shell::BasePanel& panel =
      onPausePanel ? Existing(PausePanel.get(), "the pause panel") : static_cast<const shell::BasePanel&>(Hud());
  return panel.GetChild(name);
}

}  // namespace burrow::battle
