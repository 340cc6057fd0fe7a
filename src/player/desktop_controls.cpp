#include "player/desktop_controls.h"

#include "match/match_offers.h"
#include "match/match_state.h"
#include "platform/engine/error.h"
#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/ui/button_shortcut.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "player/easy_touch.h"
#include "player/fsm.h"
#include "player/i_main_char.h"
#include "shell/panels/ui_widget_tool.h"

#include <array>
#include <initializer_list>
#include <string_view>

namespace burrow::player {

namespace {

struct Shortcut {
  std::string_view key;
  std::string_view hint;  // the key as the HUD shows it
  std::string_view padButton;
  // Tried in order; the first a tap could press now is pressed.
  std::initializer_list<std::pair<bool, std::string_view>> buttons;  // (on the pause panel, name)
};

const std::array<Shortcut, 4>& Shortcuts() {
  // An initializer_list doesn't own its elements. Building the rows in place inside a static keeps
  // the arrays behind them alive as long as the table.
  static const std::array<Shortcut, 4> shortcuts{{
      {"e", "E", "a", {{false, "OpenDoorBtn_Inter"}, {false, "CloseDoorBtn_Inter"}}},
      {"f", "F", "x", {{false, "BecomeBtn_Inter"}}},
      {"h", "H", "y", {{false, "TipsBtn_Inter"}}},
      // The pause panel's continue first: when it shows, it covers the pause button.
      {"escape", "Esc", "start", {{true, "ContinueBtn_Inter"}, {false, "PauseBtn_Inter"}}},
  }};
  return shortcuts;
}

// A small label in the button's top-right corner; it takes no taps.
Handle<Node> MakeHint(Node& button, std::string_view key) {
  Node& hint = button.world().CreateNode("KeyHint", &button);
  RectTransform& rect = hint.AddComponent<RectTransform>();
  rect.SetAnchors(Vec2(1), Vec2(1));
  rect.SetPivot(Vec2(1));
  rect.SetSizeDelta(Vec2(72, 34));
  rect.SetAnchoredPosition(Vec2(-2, -2));
  Image& back = hint.AddComponent<Image>();
  back.SetColor(Vec4(0, 0, 0, 0.7f));
  back.SetRaycastTarget(false);
  Node& label = button.world().CreateNode("KeyHintText", &hint);
  RectTransform& labelRect = label.AddComponent<RectTransform>();
  labelRect.SetAnchors(Vec2(0), Vec2(1));
  labelRect.SetSizeDelta(Vec2(0));
  Text& text = label.AddComponent<Text>();
  text.SetText(std::string(key));
  text.SetFontSize(24);
  text.SetBold(true);
  text.SetAlignment(Text::Alignment::MiddleCenter);
  text.SetColor(Vec4(1, 0.85f, 0.2f, 1));
  text.SetRaycastTarget(false);
  hint.SetActive(false);
  return Handle<Node>(&hint);
}

bool Held(const Input& input, std::string_view a, std::string_view b) { return input.GetKey(a) || input.GetKey(b); }

// The HUD's buttons are registered while the match runs. On the way out of it (the registry is
// cleared as the match ends, before its scene goes) there is nothing left to press.
bool HudRegistered(Engine& engine) { return shell::UIWidgetTool::GetInstance(engine)->AllChild.count("MainPanel") > 0; }

}  // namespace

// Opposite keys cancel out. Forward with right gives (1, 1), scaled to about (0.71, 0.71), so a
// diagonal is no faster than a straight line; no keys gives length 0, which must not be divided
// by.
Vec2 KeyDirection(bool forward, bool back, bool left, bool right) {
  const Vec2 v(float(right) - float(left), float(forward) - float(back));
  const float length = glm::length(v);
  return length > 0 ? v / length : Vec2(0);
}

// The dead zone is round, measured on the length and not on each axis. A stick at (0.3, -0.4) has
// length 0.5, beyond 0.25, and yields (0.6, 0.8); a harder lean the same way yields the same
// vector.
Vec2 StickDirection(Vec2 stick, float deadZone) {
  const Vec2 v(stick.x, -stick.y);
  const float length = glm::length(v);
  return length > deadZone && length > 0 ? v / length : Vec2(0);
}

Vec2 DesktopSteering(const Input& input) {
  const Vec2 keys = KeyDirection(Held(input, "w", "up"), Held(input, "s", "down"), Held(input, "a", "left"),
                                 Held(input, "d", "right"));
  // Keys win over the stick, but only with a net direction: W and S held together cancel to zero
  // and let the stick steer.
  if (keys != Vec2(0)) return keys;
  return StickDirection({input.padAxis("leftx"), input.padAxis("lefty")});
}

IMainChar& DesktopControls::Rabbit() const {
  if (!Owner) throw EngineError("DesktopControls: no rabbit to steer");
  return *Owner;
}

void DesktopControls::Start() {
  if (!HudRegistered(world().engine())) return;
  const match::IHud& hud = Rabbit().match().hud();
  for (const Shortcut& shortcut : Shortcuts())
    for (const auto& [onPausePanel, name] : shortcut.buttons)
      if (const Handle<Node> button = hud.Button(onPausePanel, std::string(name)))
        hints_.push_back(MakeHint(*button, shortcut.hint));
}

void DesktopControls::Update() {
  const Input* input = world().engine().TryService<Input>();
  if (!input || !HudRegistered(world().engine())) return;
  PressShortcuts(*input);
  Steer(*input);
  ShowHints(input->lastDevice() == InputDevice::Keyboard);
}

void DesktopControls::ShowHints(bool shown) {
  if (shown == hintsShown_) return;
  hintsShown_ = shown;
  for (const Handle<Node>& hint : hints_)
    if (hint) hint->SetActive(shown);
}

void DesktopControls::Steer(const Input& input) {
  const Vec2 direct = DesktopSteering(input);
  match::MatchState& match = Rabbit().match();
  if (direct != Vec2(0)) {
    match.Direct() = direct;
    match.IsMove() = true;
    steering_ = true;
    if (const auto state = WalkSwitch(direct.y, isForward_, isBack_)) Rabbit().P_FsmManager().StateSwitch(*state);
    return;
  }
  // Untouched keys leave the joystick alone; letting go of them stops the rabbit as its release does.
  if (!steering_) return;
  steering_ = false;
  isForward_ = false;
  isBack_ = false;
  match.Direct() = Vec2(0);
  match.IsMove() = false;
  Rabbit().P_FsmManager().StateSwitch(FsmState::Idle);
}

void DesktopControls::PressShortcuts(const Input& input) {
  const UiSystem* ui = world().engine().TryService<UiSystem>();
  if (!ui) return;
  const match::IHud& hud = Rabbit().match().hud();
  // Focus lost mid-match pauses as the pause button would (covered, so nothing, when a panel
  // is already up).
  if (input.focusLost())
    if (const Handle<Node> pause = hud.Button(false, "PauseBtn_Inter")) PressLikeTap(*ui, *pause);
  for (const Shortcut& shortcut : Shortcuts()) {
    if (!input.GetKeyDown(shortcut.key) && !input.GetPadButtonDown(shortcut.padButton)) continue;
    for (const auto& [onPausePanel, name] : shortcut.buttons) {
      const Handle<Node> button = hud.Button(onPausePanel, std::string(name));
      if (button && PressLikeTap(*ui, *button)) break;
    }
  }
}

}  // namespace burrow::player
