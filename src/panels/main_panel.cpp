#include "panels/main_panel.h"

#include "battle/battle_facade.h"
#include "battle/char_system.h"
#include "battle/level_tables.h"
#include "bridge/android_tool.h"
#include "frontend/select_panels.h"
#include "panels/coach_marks.h"
#include "panels/count_down.h"
#include "panels/overlay_panels.h"
#include "panels/skill_cooling.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/desktop_controls.h"
#include "player/door_buttons.h"
#include "player/easy_touch.h"
#include "player/i_main_char.h"
#include "player/shape_shift.h"

namespace burrow::panels {
namespace {

struct MainPanelStatics {
  std::function<void()> tipMsgCallBack;
};

template <class T>
Handle<T> ComponentOf(const Handle<burrow::Node>& node) {
  return node ? node->GetComponent<T>() : Handle<T>();
}

template <class T>
T& Existing(const Handle<T>& handle, const char* what) {
  if (!handle) throw EngineError(std::string("MainPanel: ") + what);
  return *handle;
}

// The player's machine when the match built a player; the HUD of a battle without one still
// runs its clock and buttons.
player::FsmManager* PlayerMachine() {
  const battle::BattleFacade& battle = battle::BattleFacade::GetInstance();
  if (!battle.CharSystem || !battle.CharSystem->MainChar || !battle.CharSystem->MainChar->FsmManager) {
    log::Error("MainPanel: the battle has no player yet; the door buttons have no animation to play");
    return nullptr;
  }
  return battle.CharSystem->MainChar->FsmManager.get();
}

// Five seconds as designed; the match's level may change it.
float HintCoolDown() {
  const battle::BattleFacade& battle = battle::BattleFacade::GetInstance();
  return battle.CharSystem ? battle.CharSystem->Tuned(progress::Tuned::HintCoolDown, 5) : 5;
}

}  // namespace

std::function<void()>& MainPanel::TipMsgCallBack() { return Engine::Current().State<MainPanelStatics>().tipMsgCallBack; }

void MainPanel::Start() {
  BasePanel::Start();
  tipPanel = Node->FindChild("TipPanel");
  if (!tipPanel) log::Error("MainPanel: no direct child \"TipPanel\" (the hint's overlay)");
  ShiftCount = 0;
  FsmManager = PlayerMachine();
  CountDown = ComponentOf<burrow::Text>(GetChild("CountDown_Inter"));
  EasyTouchRange = GetChild("EasyTouch_Inter");
  BecomeObj = GetChild("Become_Inter");
  TipMessage = ComponentOf<burrow::Text>(GetChild("TipMessage_Inter"));
  TipLight = GetChild("Tips_Inter");
  TipLight_Inter = GetChild("TipsBtn_Inter");
  Existing(BecomeObj, "no shape-shift prompt \"Become_Inter\"").SetActive(false);
  Existing(EasyTouchRange, "no touch area \"EasyTouch_Inter\"").AddComponent<player::EasyTouch>();
  // Keyboard and pad play press this HUD's buttons.
  Node->AddComponent<player::DesktopControls>();
  OpenDoorBtn = ComponentOf<burrow::Button>(GetChild("OpenDoorBtn_Inter"));
  CloseDoorBtn = ComponentOf<burrow::Button>(GetChild("CloseDoorBtn_Inter"));
  Existing(OpenDoorBtn, "no open-door button \"OpenDoorBtn_Inter\"").node().SetActive(false);
  Existing(CloseDoorBtn, "no close-door button \"CloseDoorBtn_Inter\"").node().SetActive(false);
  AddBtnOnClick("OpenDoorBtn_Inter", [this] { player::OpenDoorPressed(*this); });
  AddBtnOnClick("CloseDoorBtn_Inter", [this] { player::CloseDoorPressed(*this); });
  const float hintCoolDown = HintCoolDown();
  Skills[0] = {false, hintCoolDown, hintCoolDown, ComponentOf<burrow::Image>(TipLight_Inter)};
  Skills[1] = {false, 5, 5, ComponentOf<burrow::Image>(GetChild("BecomeBtn_Inter"))};
  AddBtnOnClick("PauseBtn_Inter", [] {
    bridge::AndroidTool::single().Ad2Func();
    FadeInAndFreeze(battle::BattleFacade::GetInstance().GetPausePanel());
  });
  AddBtnOnClick("BecomeBtn_Inter", [this] {
    Skills[1].isStart = true;
    player::ShapeShiftPressed(*this);
  });
  // The match starts with the hint cooling down.
  Skills[0].isStart = true;
  AddBtnOnClick("TipsBtn_Inter", [this] { LightTipCallBack(); });
  Existing(CountDown, "no countdown text \"CountDown_Inter\"").node().AddComponent<panels::CountDown>();
  ShowCoachMarks();
}

void MainPanel::ShowCoachMarks() {
  const frontend::GameModeType mode = frontend::GameModePanel::GameModeType();
  if (mode != frontend::GameModeType::Catch && mode != frontend::GameModeType::Hide) return;
  if (const Handle<burrow::Node> marks = Node->FindChild("CoachMarks"))
    CoachMarks::ShowIfDue(*marks, mode == frontend::GameModeType::Catch ? progress::MatchMode::Catch
                                                                      : progress::MatchMode::Hide);
}

void MainPanel::Update() {
  SkillCooling(Skills[0].isStart, Skills[0].coolingTime, Skills[0].notChangeTime, Skills[0].image);
  SkillCooling(Skills[1].isStart, Skills[1].coolingTime, Skills[1].notChangeTime, Skills[1].image);
  LightMsgTip(IsTipShow);
  LightFlash();
}

void MainPanel::End() { TipMsgCallBack() = nullptr; }

void MainPanel::LightTipCallBack() {
  Light().SetActive(true);
  Skills[0].isStart = true;
  IsTipShow = true;
  if (const std::function<void()> callback = TipMsgCallBack()) callback();
}

void MainPanel::SkillCooling(bool& isStart, float& coolingTime, float notChangeTime, const Handle<burrow::Image>& image) {
  const auto frame = panels::SkillCooling(isStart, coolingTime, notChangeTime, Engine::Current().time().deltaTime());
  if (!frame) return;
  burrow::Image& fill = Existing(image, "a skill button without an image");
  fill.SetRaycastTarget(frame->receivesInput);
  fill.SetFillAmount(frame->fillAmount);
}

void MainPanel::LightMsgTip(bool& isStart) {
  const auto frame = HintText.Advance(isStart, Engine::Current().time().deltaTime());
  if (!frame) return;
  burrow::Text& line = Existing(TipMessage, "no tip line \"TipMessage_Inter\"");
  line.SetText(battle::TipMainCharMsgs::TipMsg("LightTip"));
  if (frame->openOverlay) {
    bridge::AndroidTool::single().Ad2Func();
    Existing(tipPanel, "no hint overlay \"TipPanel\"").SetActive(true);
  }
  if (frame->ended) line.SetText("");
}

void MainPanel::LightFlash() {
  // The hint button's image is its cool-down fill: exactly 0 once the hint is ready.
  const burrow::Image& button = Existing(Skills[0].image, "no hint button image \"TipsBtn_Inter\"");
  const auto on = Flash.Advance(button.fillAmount() == 0.0f, Engine::Current().time().deltaTime());
  if (on) Light().SetActive(*on);
}

burrow::Node& MainPanel::Light() const {
  const burrow::Node& tips = Existing(TipLight, "no hint light \"Tips_Inter\"");
  if (tips.childCount() == 0) throw EngineError("MainPanel: the hint light \"Tips_Inter\" has no child to flash");
  return tips.child(0);
}

}  // namespace burrow::panels
