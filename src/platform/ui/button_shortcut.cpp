#include "platform/ui/button_shortcut.h"

#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace burrow {

bool PressLikeTap(const UiSystem& ui, Node& button) {
  if (!button.activeInHierarchy()) return false;
  const Handle<Button> clickable = button.GetComponent<Button>();
  const Handle<RectTransform> rect = button.GetComponent<RectTransform>();
  if (!clickable || !rect || !clickable->IsInteractable()) return false;
  const Vec2 centre = rect->screenRect().center();
  const Graphic* hit = ui.Raycast(centre);
  if (!hit) return false;
  // The tap's click goes to the nearest click handler at or above what it hits.
  if (EventSystem::FindHandler<IPointerClickHandler>(&hit->node()) != &button) return false;
  PointerEvent tap;
  tap.position = centre;
  tap.pressPosition = centre;
  clickable->OnPointerClick(tap);
  return true;
}

}  // namespace burrow
