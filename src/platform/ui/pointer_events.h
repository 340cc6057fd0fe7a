// The pointer events the UI event system delivers, and the handler interfaces a component
// implements to receive them. A component opts in by deriving from the interface:
//
//   class Joystick : public Behaviour, public IPointerDownHandler, public IDragHandler { ... };
//
// Per finger, the topmost ray-cast target under the pointer is hit; each event goes to the
// nearest node, from the hit upward, with an enabled component handling it. Up, click and
// drag go to the components that took the down, wherever the finger has moved since.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace burrow {

class Node;

struct PointerEvent {
  int pointerId = 0;       // the finger
  Vec2 position{0};        // screen pixels, y up
  Vec2 delta{0};           // movement since the last event of this finger
  Vec2 pressPosition{0};   // where the finger went down
  Handle<Node> hit;        // the ray-cast target under the pointer now (may be empty)
  Handle<Node> pressed;    // the node whose component took the down (may be empty)
  bool dragging = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// A down and an up on the same component, the up still over it.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

// Every movement of a finger that went down on the component.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEvent& event) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEvent& event) = 0;
};

}  // namespace burrow
