/*
 * Decides whether a tap at a button's centre would reach it, and delivers that click without a
 * real pointer.
 */
#include "platform/ui/button_shortcut.h"

#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace burrow {

bool CanPressLikeTap(const UiSystem& ui, const Node& button) {
  if (!button.activeInHierarchy()) return false;
  const Handle<Button> clickable = button.GetComponent<Button>();
  const Handle<RectTransform> rect = button.GetComponent<RectTransform>();
  if (!clickable || !rect || !clickable->IsInteractable()) return false;
  // A hit on the button's own label still counts, as the handler search climbs from the label to
  // the button. A covering panel leads to another handler or none, and the press is refused.
  const Graphic* hit = ui.Raycast(rect->screenRect().center());
  // The tap's click goes to the nearest click handler at or above what it hits.
  return hit && EventSystem::FindHandler<IPointerClickHandler>(&hit->node()) == &button;
}

bool PressLikeTap(const UiSystem& ui, Node& button) {
  if (!CanPressLikeTap(ui, button)) return false;
  // Both components are dereferenced unchecked because the test above has just found them.
  const Vec2 centre = button.GetComponent<RectTransform>()->screenRect().center();
  PointerEvent tap;
  tap.position = centre;
  tap.pressPosition = centre;
  // Calls the click handler directly, so no separate down or up event is sent.
  button.GetComponent<Button>()->OnPointerClick(tap);
  return true;
}

}  // namespace burrow
