#include "frontend/start_components.h"

#include "frontend/native_calls.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "shell/panels/find_tool.h"
#include "shell/panels/pos_trans_tool.h"

#include <string>

namespace burrow::frontend {

// ---------------------------------------------------------------- StartSceneEasyTouch

void StartSceneEasyTouch::Awake() {
  CurrentTouch = shell::FindUITool::FindUIComponent<RectTransform>(node(), "BgImg");
  if (!CurrentTouch) return;  // the search logged it; the handlers fail on use
  // The knob is looked up before its base is hidden: the search visits active nodes only.
  const Handle<Node> knob = shell::FindTool::ToFindChild(CurrentTouch->node(), "InsideIcon");
  CurrentTouch->node().SetActive(false);
  if (!knob) return;
  TouchControl = knob;
  OriginalPoint = Vec2(knob->transform().localPosition());
  DragOriginal = Vec2(knob->transform().position());
  Radius = 150.0f;
}

RectTransform& StartSceneEasyTouch::Base() const {
  if (!CurrentTouch) throw EngineError("StartSceneEasyTouch: no joystick base \"BgImg\"");
  return *CurrentTouch;
}

Transform& StartSceneEasyTouch::Knob() const {
  if (!TouchControl) throw EngineError("StartSceneEasyTouch: no knob \"InsideIcon\"");
  return TouchControl->transform();
}

void StartSceneEasyTouch::OnPointerDown(const PointerEvent& event) {
  RectTransform& base = Base();
  Transform& knob = Knob();
  base.node().SetActive(true);
  const Handle<RectTransform> own = node().GetComponent<RectTransform>();
  if (!own) throw EngineError("StartSceneEasyTouch: its node has no rect");
  // Overlay canvas: no camera.
  localPos = shell::PosTransTool::ScreenToUI(*own, Vec3(event.position, 0.0f), nullptr);
  base.node().transform().SetLocalPosition(Vec3(localPos, 0.0f));
  knob.SetLocalPosition(Vec3(OriginalPoint, 0.0f));
  DragOriginal = Vec2(knob.position());
}

void StartSceneEasyTouch::OnDrag(const PointerEvent& event) {
  Transform& knob = Knob();
  const Vec2 v = event.position - DragOriginal;
  const float d = glm::length(v);
  const Vec2 at = d <= Radius ? event.position : DragOriginal + v / d * Radius;
  knob.SetPosition(Vec3(at, 0.0f));
}

void StartSceneEasyTouch::OnPointerUp(const PointerEvent&) {
  Knob().SetLocalPosition(Vec3(OriginalPoint, 0.0f));
  Base().node().SetActive(false);
}

// ---------------------------------------------------------------- YinSi

void YinSi::Awake() {
  OnMessage("Quit", [this] { Quit(); });
  OnMessage("Hide", [this] { Hide(); });
  OnMessage("Kefu", [this] { Kefu(); });
  OnMessage("More", [this] { More(); });
}

void YinSi::Quit() { native_calls::QuitGame(); }
void YinSi::Hide() { native_calls::PrivacyPolicy(); }
void YinSi::Kefu() { native_calls::CustomerService(); }
void YinSi::More() { native_calls::MoreGames(); }

// ---------------------------------------------------------------- TipsPanel

void TipsPanel::Awake() {
  OnMessage("Click", [this] { Click(); });
}

void TipsPanel::OnEnable() { Engine::Current().time().SetTimeScale(0.0f); }

void TipsPanel::Click() {
  Engine::Current().time().SetTimeScale(1.0f);
  node().SetActive(false);
  log::Info("{}", node().name());
}

// ---------------------------------------------------------------- DynamicBtn

void DynamicBtn::Start() {
  Buttons.clear();
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Button" + std::to_string(i);
    const Handle<Node> found = world().Find(name);
    const Handle<Button> button = found ? found->GetComponent<Button>() : Handle<Button>();
    // A missing test button is skipped rather than leaving a hole the loop below would use.
    if (!button) {
      log::Error("DynamicBtn: no button \"{}\"", name);
      continue;
    }
    Buttons.push_back(button);
  }
  for (std::size_t j = 0; j < Buttons.size(); ++j)
    Buttons[j]->onClick().AddListener([j] { log::Info("当前点击的按钮{}", j); });
}

}  // namespace burrow::frontend
