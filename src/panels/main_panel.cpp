/*
 * Connects the battle HUD to its match: Start finds the template's nodes, hooks up the buttons and
 * sets up two cool-downs, and Update then advances the cool-downs, the hint text and the flashing
 * light. A press on the hint or shape-shift button sets flags that those frame steps work off. The
 * hint button's fill is shared state: the cool-down writes it, and the flash reads it to tell
 * whether the hint is ready. Match must be set before Start, which throws without it.
 */
#include "panels/main_panel.h"

#include "match/level_tables.h"
#include "match/match_offers.h"
#include "match/match_state.h"
#include "bridge/android_tool.h"
#include "panels/coach_marks.h"
#include "panels/count_down.h"
#include "panels/hint_edge_guide.h"
#include "panels/skill_cooling.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace burrow::panels {
namespace {

// An empty node gives an empty handle, so a missing child goes unnoticed here and is reported by
// Existing where the component is needed.
template <class T>
Handle<T> ComponentOf(const Handle<burrow::Node>& node) {
  return node ? node->GetComponent<T>() : Handle<T>();
}

template <class T>
T& Existing(const Handle<T>& handle, const char* what) {
  if (!handle) throw EngineError(std::string("MainPanel: ") + what);
  return *handle;
}

}  // namespace

match::MatchState& MainPanel::Shown() const {
  if (!Match) throw EngineError("MainPanel: no match to show");
  return *Match;
}

match::IPlayerControls& MainPanel::Controls() const {
  if (!Shown().Controls) throw EngineError("MainPanel: the battle has no player to control");
  return *Shown().Controls;
}

void MainPanel::Start() {
  BasePanel::Start();
  tipPanel = Node->FindChild("TipPanel");
  // Only logged, because the overlay is first needed when a hint opens it; LightMsgTip throws then
  // if it is still missing.
  if (!tipPanel) log::Error("MainPanel: no direct child \"TipPanel\" (the hint's overlay)");
  // The HUD of a battle without a player still runs its clock and buttons.
  if (!Shown().Controls) log::Error("MainPanel: the battle has no player yet; the door buttons have no animation to play");
  CountDown = ComponentOf<burrow::Text>(GetChild("CountDown_Inter"));
  EasyTouchRange = GetChild("EasyTouch_Inter");
  BecomeObj = GetChild("Become_Inter");
  TipMessage = ComponentOf<burrow::Text>(GetChild("TipMessage_Inter"));
  TipLight = GetChild("Tips_Inter");
  TipLight_Inter = GetChild("TipsBtn_Inter");
  Existing(BecomeObj, "no shape-shift prompt \"Become_Inter\"").SetActive(false);
  burrow::Node& touchArea = Existing(EasyTouchRange, "no touch area \"EasyTouch_Inter\"");
  if (Shown().Controls) Shown().Controls->AttachControls(touchArea, *Node);
  OpenDoorBtn = ComponentOf<burrow::Button>(GetChild("OpenDoorBtn_Inter"));
  CloseDoorBtn = ComponentOf<burrow::Button>(GetChild("CloseDoorBtn_Inter"));
  Existing(OpenDoorBtn, "no open-door button \"OpenDoorBtn_Inter\"").node().SetActive(false);
  Existing(CloseDoorBtn, "no close-door button \"CloseDoorBtn_Inter\"").node().SetActive(false);
  // Controls are looked up at the press, not now, so a battle without a player can still start its
  // HUD; such a press throws.
  AddBtnOnClick("OpenDoorBtn_Inter", [this] { Controls().OpenDoorPressed(); });
  AddBtnOnClick("CloseDoorBtn_Inter", [this] { Controls().CloseDoorPressed(); });
  // Five seconds as designed; the match's level may change it.
  const float hintCoolDown = Shown().Tuned(progress::Tuned::HintCoolDown, 5);
  // Time left and full time start out equal, so the first cool-down runs its whole length.
  Skills[0] = {false, hintCoolDown, hintCoolDown, ComponentOf<burrow::Image>(TipLight_Inter)};
  Skills[1] = {false, 5, 5, ComponentOf<burrow::Image>(GetChild("BecomeBtn_Inter"))};
  AddBtnOnClick("PauseBtn_Inter", [this] {
    bridge::AndroidTool::single(engine()).Ad2Func();
    Shown().hud().ShowPause();
  });
  AddBtnOnClick("BecomeBtn_Inter", [this] {
    Skills[1].isStart = true;
    Controls().ShapeShiftPressed();
  });
  // The match starts with the hint cooling down.
  Skills[0].isStart = true;
  AddBtnOnClick("TipsBtn_Inter", [this] { LightTipCallBack(); });
  // Inside this class the member CountDown hides the component type of that name, hence the
  // namespace. Match is set after the component is added, which works because its Awake does not
  // read it.
  Existing(CountDown, "no countdown text \"CountDown_Inter\"").node().AddComponent<panels::CountDown>().Match = Match;
  // The guide throws at its start when this child is missing, so it is added only to a template
  // that has the arrow.
  if (Node->FindChild("HintEdgeArrow")) Node->AddComponent<HintEdgeGuide>().Match = Match;
}

void MainPanel::ShowCoachMarks(progress::MatchMode mode) {
  const Handle<burrow::Node> marks = Node->FindChild("CoachMarks");
  // Without the marks' node or a store, Guide stays empty and EndCoachMarks does nothing.
  if (marks && Shown().Prefs) Guide = CoachMarks::ShowIfDue(*marks, mode, *Shown().Prefs);
}

void MainPanel::EndCoachMarks() {
  if (Guide) Guide->End();
}

// The cool-downs run before LightFlash so that it reads the fill of this frame, not of the last
// one.
void MainPanel::Update() {
  SkillCooling(Skills[0].isStart, Skills[0].coolingTime, Skills[0].notChangeTime, Skills[0].image);
  SkillCooling(Skills[1].isStart, Skills[1].coolingTime, Skills[1].notChangeTime, Skills[1].image);
  LightMsgTip(IsTipShow);
  LightFlash();
}

void MainPanel::End() {
  // Tests Match directly, since Shown would throw for a HUD that ends without a match.
  if (Match) Match->TipMsgCallBack() = nullptr;
  // The match's tip table is cleared at its end, while this HUD still draws until the next scene
  // replaces it (a play-again load): a hint still showing stops here instead of asking for it.
  IsTipShow = false;
}

// The light is switched on here because the flash leaves it alone while the button cools down, so
// it stays lit until the hint is ready again. The text itself is written by LightMsgTip from the
// next Update on.
void MainPanel::LightTipCallBack() {
  Light().SetActive(true);
  Skills[0].isStart = true;
  IsTipShow = true;
  if (const std::function<void()> callback = Shown().TipMsgCallBack()) callback();
}

// Both references point into a Skills entry, so the clock's progress is kept between frames. With
// no frame returned, the image keeps its fill and input state.
void MainPanel::SkillCooling(bool& isStart, float& coolingTime, float notChangeTime, const Handle<burrow::Image>& image) {
  const auto frame = panels::SkillCooling(isStart, coolingTime, notChangeTime, engine().time().deltaTime());
  if (!frame) return;
  burrow::Image& fill = Existing(image, "a skill button without an image");
  fill.SetRaycastTarget(frame->receivesInput);
  fill.SetFillAmount(frame->fillAmount);
}

void MainPanel::LightMsgTip(bool& isStart) {
  const auto frame = HintText.Advance(isStart, engine().time().deltaTime());
  if (!frame) return;
  burrow::Text& line = Existing(TipMessage, "no tip line \"TipMessage_Inter\"");
  line.SetText(Shown().Tips.TipMsg("LightTip"));
  if (frame->openOverlay) {
    bridge::AndroidTool::single(engine()).Ad2Func();
    Existing(tipPanel, "no hint overlay \"TipPanel\"").SetActive(true);
  }
  // Must come after the tip is written above: the last frame writes the text once more, and this
  // empties it.
  if (frame->ended) line.SetText("");
}

void MainPanel::LightFlash() {
  // The hint button's image is its cool-down fill: exactly 0 once the hint is ready.
  const burrow::Image& button = Existing(Skills[0].image, "no hint button image \"TipsBtn_Inter\"");
  const auto on = Flash.Advance(button.fillAmount() == 0.0f, engine().time().deltaTime());
  if (on) Light().SetActive(*on);
}

burrow::Node& MainPanel::Light() const {
  const burrow::Node& tips = Existing(TipLight, "no hint light \"Tips_Inter\"");
  if (tips.childCount() == 0) throw EngineError("MainPanel: the hint light \"Tips_Inter\" has no child to flash");
  return tips.child(0);
}

}  // namespace burrow::panels
