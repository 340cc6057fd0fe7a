/*
 * Turns the frame's touch list into handler calls. A finger that goes down is ray-cast, the
 * handler node for each kind of event is looked up from the hit node upwards, and the result is
 * kept in presses_ under the finger's id; later phases deliver to those stored nodes. Release is
 * the shared ending for a lift, a cancel and a touch that vanished. Nodes are held as handles and
 * resolved again at each send, because a handler may destroy them between calls.
 */
#include "platform/ui/event_system.h"

#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

#include <exception>
#include <memory>
#include <vector>

namespace burrow {

namespace {

// Every live handler of T on the node, each inside the failure boundary. The list is taken
// first: a handler may add or destroy components.
template <class T, class F>
void Send(const Handle<Node>& target, const char* callback, F&& call) {
  // A slot for which no handler was found, or whose node has died since, ends here, so callers
  // need not test it.
  Node* node = target.TryGet();
  if (!node) return;
  std::vector<Handle<Component>> receivers;
  for (const auto& component : node->components())
    if (component->template As<T>()) receivers.emplace_back(component.get());
  for (const auto& receiver : receivers) {
    Component* component = receiver.TryGet();
    // Tested per receiver, since an earlier handler in this loop may have destroyed or disabled
    // this one.
    if (!component || !component->isActiveAndEnabled()) continue;
    // The handler may destroy its own component: name it in the error only if it lives.
    const std::shared_ptr<LifeToken> alive = component->lifeToken();
    // The exception is kept and rethrown inside Guard so that the component can be chosen after
    // the handler has run; handing it to Guard beforehand could leave a dangling pointer.
    std::exception_ptr error;
    try {
      call(*component->template As<T>());
    } catch (...) {
      error = std::current_exception();
    }
    if (error) World::Guard(callback, alive->alive ? component : nullptr, [&] { std::rethrow_exception(error); });
  }
}

Handle<Node> HitNode(UiSystem& ui, const Vec2& position) {
  Graphic* hit = ui.Raycast(position);
  return hit ? Handle<Node>(&hit->node()) : Handle<Node>();
}

}  // namespace

void EventSystem::Process() {
  // Fingers that vanished without an up (input cleared): their presses end quietly.
  for (auto it = presses_.begin(); it != presses_.end();) {
    if (input_.FindTouch(it->first)) {
      ++it;
      continue;
    }
    const int finger = it->first;
    Press press = it->second;
    // The press is copied and its entry erased before any handler runs, so pressedNode already
    // returns an empty handle for this finger during them. Passing lastPosition to Release gives
    // the event a zero delta, and the final true suppresses the click.
    it = presses_.erase(it);
    Release(finger, press, press.lastPosition, true);
  }

  // Copy: handlers may change the scene, never the touches of this frame.
  const std::vector<Touch> touches = input_.touches();
  for (const Touch& touch : touches) {
    const int finger = touch.fingerId;
    switch (touch.phase) {
      case TouchPhase::Began: {
        // A repeated Began for a held finger is ignored, so the handlers chosen first keep the
        // press.
        if (presses_.contains(finger)) break;
        const Handle<Node> hit = HitNode(ui_, touch.position);
        Node* node = hit.TryGet();
        Press press;
        // Each event is looked up separately, so one press can span several nodes: over an item
        // inside a draggable parent, click may resolve to the item and drag to the parent.
        press.down = FindHandler<IPointerDownHandler>(node);
        press.up = FindHandler<IPointerUpHandler>(node);
        press.click = FindHandler<IPointerClickHandler>(node);
        press.beginDrag = FindHandler<IBeginDragHandler>(node);
        press.drag = FindHandler<IDragHandler>(node);
        press.endDrag = FindHandler<IEndDragHandler>(node);
        // Stays empty when the press found only up or drag handlers.
        press.pressedNode = press.down ? press.down : press.click;
        press.pressPosition = press.lastPosition = touch.position;
        // Stored before the down is sent, so OnPointerDown can already query pressedNode.
        presses_[finger] = press;
        PointerEvent event{finger, touch.position, Vec2(0), touch.position, hit, press.pressedNode, false};
        Send<IPointerDownHandler>(press.down, "OnPointerDown", [&](auto& h) { h.OnPointerDown(event); });
        break;
      }
      case TouchPhase::Moved: {
        auto it = presses_.find(finger);
        if (it == presses_.end()) break;
        Press& press = it->second;
        // Measured from the last reported position: a press at x 100 that moves to 110 and then
        // 125 gives 10, then 15. lastPosition advances even without a drag handler, because
        // Release measures its own delta from it.
        const Vec2 delta = touch.position - press.lastPosition;
        press.lastPosition = touch.position;
        if (!press.drag && !press.beginDrag) break;
        PointerEvent event{finger, touch.position, delta, press.pressPosition, HitNode(ui_, touch.position),
                           press.pressedNode, true};
        // The first move starts the drag, with no distance threshold, and OnBeginDrag and the
        // first OnDrag receive the same event, delta included.
        if (!press.dragging) {
          press.dragging = true;
          Send<IBeginDragHandler>(press.beginDrag, "OnBeginDrag", [&](auto& h) { h.OnBeginDrag(event); });
        }
        // The handlers may have ended this press (a destroyed scene); look it up again.
        if (const auto again = presses_.find(finger); again != presses_.end())
          Send<IDragHandler>(again->second.drag, "OnDrag", [&](auto& h) { h.OnDrag(event); });
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        auto it = presses_.find(finger);
        if (it == presses_.end()) break;
        Press press = it->second;
        presses_.erase(it);
        Release(finger, press, touch.position, touch.phase == TouchPhase::Canceled);
        break;
      }
      case TouchPhase::Stationary:
        break;
    }
  }
}

// Sends the end of a drag, then the up, then the click. The hit is taken once before any of them,
// so all three carry the same target even if an earlier handler changes the scene. A drag does not
// rule out a click.
void EventSystem::Release(int finger, Press& press, const Vec2& position, bool cancelled) {
  const Handle<Node> hit = HitNode(ui_, position);
  PointerEvent event{finger, position, position - press.lastPosition, press.pressPosition, hit, press.pressedNode,
                     press.dragging};
  if (press.dragging) Send<IEndDragHandler>(press.endDrag, "OnEndDrag", [&](auto& h) { h.OnEndDrag(event); });
  Send<IPointerUpHandler>(press.up, "OnPointerUp", [&](auto& h) { h.OnPointerUp(event); });
  // A cancelled press still got its drag end and up above; only the click is withheld.
  if (cancelled || !press.click) return;
  // A click when the finger lifts over the same click handler it went down on.
  if (FindHandler<IPointerClickHandler>(hit.TryGet()) == press.click.TryGet())
    Send<IPointerClickHandler>(press.click, "OnPointerClick", [&](auto& h) { h.OnPointerClick(event); });
}

// A finger that is not touching gives false. Any ray-cast target counts, whether or not it has a
// handler.
bool EventSystem::IsPointerOverUI(int fingerId) const {
  const Touch* touch = input_.FindTouch(fingerId);
  return touch && ui_.Raycast(touch->position) != nullptr;
}

bool EventSystem::IsPointerOverUI(const Vec2& screen) const { return ui_.Raycast(screen) != nullptr; }

Handle<Node> EventSystem::pressedNode(int fingerId) const {
  const auto it = presses_.find(fingerId);
  return it == presses_.end() ? Handle<Node>() : it->second.pressedNode;
}

}  // namespace burrow
