// Routes each finger's touches to the UI: the topmost ray-cast target under a finger that
// goes down is hit, and the nearest component at or above it that handles each event gets
// it (see pointer_events.h). The components chosen at the down keep the finger until it
// lifts: drags and the up go to them wherever the finger moves; a click needs the up over
// the same click handler. Runs in the Input phase, after the input queue is drained.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/node.h"
#include "platform/ui/pointer_events.h"

#include <map>

namespace burrow {

class Input;
class Node;
class UiSystem;

class EventSystem {
 public:
  EventSystem(UiSystem& ui, Input& input) : ui_(ui), input_(input) {}

  // Delivers this frame's touches.
  void Process();

  // Whether that finger is down over a ray-cast target now (the swipe controls ignore it then).
  bool IsPointerOverUI(int fingerId) const;
  bool IsPointerOverUI(const Vec2& screen) const;

  // The node whose component took the down of that finger, while it is held.
  Handle<Node> pressedNode(int fingerId) const;

  // The nearest node at or above `node` with an active, enabled component of interface T;
  // every such component on it receives the event, in component order.
  template <class T>
  static Node* FindHandler(Node* node);

 private:
  struct Press {
    Handle<Node> down, up, click, beginDrag, drag, endDrag;
    Handle<Node> pressedNode;
    Vec2 pressPosition{0};
    Vec2 lastPosition{0};
    bool dragging = false;
  };
  void Release(int finger, Press& press, const Vec2& position, bool cancelled);

  UiSystem& ui_;
  Input& input_;
  std::map<int, Press> presses_;
};

template <class T>
Node* EventSystem::FindHandler(Node* node) {
  for (Node* n = node; n; n = n->parent())
    for (const auto& component : n->components())
      if (component->isActiveAndEnabled() && component->template As<T>()) return n;
  return nullptr;
}

}  // namespace burrow
