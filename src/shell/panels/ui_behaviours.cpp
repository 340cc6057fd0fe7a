/*
 * Ties a panel's interactive child to the UI registry and to its handlers: on waking, the
 * component climbs to the nearest canvas group and registers its own node under that panel's name,
 * while the handler methods work on the button or slider of the same node.
 */
#include "shell/panels/ui_behaviours.h"

#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "shell/panels/ui_widget_tool.h"

namespace burrow::shell {
namespace {

// The node of the nearest canvas group on `node` or above it.
Node* PanelOf(Node& node) {
  // Starts at the node itself, so a child with its own canvas group counts as its own panel.
  for (Node* at = &node; at; at = at->parent())
    if (at->GetComponent<CanvasGroup>()) return at;
  return nullptr;
}

}  // namespace

void UIBehaviours::Awake() {
  Node* panel = PanelOf(node());
  if (!panel) throw EngineError("\"" + node().name() + "\" is under no canvas group: it belongs to no panel");
  UIWidgetTool::GetInstance(world().engine())->Register(panel->name(), node().name(), Handle<Node>(&node()));
}

void UIBehaviours::AddBtnOnClick(std::function<void()> action) {
  const Handle<Button> button = node().GetComponent<Button>();
  if (!button) {
    log::Error("{}不存在Button", node().name());
    return;
  }
  button->onClick().AddListener(std::move(action));
}

void UIBehaviours::AddSliderValueChange(std::function<void(float)> action) {
  const Handle<Slider> slider = node().GetComponent<Slider>();
  if (!slider) {
    log::Error("{}不存在Slider", node().name());
    return;
  }
  slider->onValueChanged().AddListener(std::move(action));
}

}  // namespace burrow::shell
