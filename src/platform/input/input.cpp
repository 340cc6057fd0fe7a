/*
 * Turns queued raw events into the state the game reads during one frame. BeginFrame drops what
 * lasted a single frame, then hands events to Apply in arrival order until one is refused. A
 * refused event stays at the front and holds back everything behind it, whatever its device, so
 * order is kept across frames. Held keys, pad buttons, axes and live touches carry over from frame
 * to frame.
 */
#include "platform/input/input.h"

#include "platform/engine/error.h"

#include <algorithm>

namespace burrow {

void Input::Push(InputEvent event) { queue_.push_back(std::move(event)); }

void Input::PointerDown(int finger, Vec2 position) {
  Push({InputEvent::Kind::PointerDown, finger, position, {}, 0});
}
void Input::PointerMove(int finger, Vec2 position) {
  Push({InputEvent::Kind::PointerMove, finger, position, {}, 0});
}
void Input::PointerUp(int finger, Vec2 position) {
  Push({InputEvent::Kind::PointerUp, finger, position, {}, 0});
}

void Input::BeginFrame() {
  // Fingers that lifted last frame are gone; the rest hold still until an event says otherwise.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& touch : touches_) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = Vec2(0);
  }
  pointerDelta_ = Vec2(0);
  // These sets answer for one frame only; held_ and padHeld_ stay, as they last until a release or
  // a focus loss.
  pressed_.clear();
  released_.clear();
  padPressed_.clear();
  changed_.clear();
  focusLost_ = false;
  // Two quick taps of one finger queued together take four frames: Began, Ended, Began, Ended. The
  // second down is refused while the ended touch is still listed, and the next frame removes that
  // touch first.
  while (!queue_.empty()) {
    if (!Apply(queue_.front())) break;  // the rest waits for the next frame
    queue_.pop_front();
  }
}

Touch* Input::Find(int finger) {
  for (Touch& touch : touches_)
    if (touch.fingerId == finger) return &touch;
  return nullptr;
}

// Returns false when the event must wait for the next frame. Each refusal comes before touches,
// keys or pointer motion are altered, so applying the event again later counts it once; only
// lastDevice_ is already set by then.
bool Input::Apply(const InputEvent& event) {
  using Kind = InputEvent::Kind;
  const bool changedThisFrame = std::find(changed_.begin(), changed_.end(), event.finger) != changed_.end();
  switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp: lastDevice_ = InputDevice::Keyboard; break;
    case Kind::PadButton:
    case Kind::PadAxis: lastDevice_ = InputDevice::Pad; break;
    case Kind::PointerDown: lastDevice_ = InputDevice::Pointer; break;
    default: break;
  }
  switch (event.kind) {
    case Kind::PointerDown: {
      if (changedThisFrame) return false;
      if (event.finger == 0) TrackPointer(event.position);
      if (Touch* touch = Find(event.finger)) {
        // A second down without an up (a lost release): the finger simply moved there.
        Move(*touch, event.position);
        return true;
      }
      touches_.push_back({event.finger, event.position, Vec2(0), TouchPhase::Began, event.position});
      changed_.push_back(event.finger);
      return true;
    }
    case Kind::PointerMove: {
      Touch* touch = Find(event.finger);
      // A move after this frame's down is merged into the touch, which stays Began. After an up or
      // cancel it waits.
      if (touch && changedThisFrame && touch->phase != TouchPhase::Began) return false;
      // Done even with no touch down, so a hovering mouse still gives pointer motion.
      if (event.finger == 0) TrackPointer(event.position);
      if (touch) Move(*touch, event.position);
      return true;
    }
    case Kind::PointerUp:
    case Kind::PointerCancel: {
      Touch* touch = Find(event.finger);
      if (!touch) return true;  // an up with no down: nothing to end
      if (changedThisFrame) return false;
      if (event.finger == 0) TrackPointer(event.position);
      // Move goes first, so the last stretch counts in deltaPosition before the phase becomes
      // final.
      Move(*touch, event.position);
      touch->phase = event.kind == Kind::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
      changed_.push_back(event.finger);
      return true;
    }
    case Kind::KeyDown:
      if (released_.contains(event.key)) return false;
      // A repeated down of a key already held is taken but is not a new press.
      if (!held_.contains(event.key)) {
        held_.insert(event.key);
        pressed_.insert(event.key);
      }
      return true;
    case Kind::KeyUp:
      if (pressed_.contains(event.key)) return false;
      // An up for a key not held reports nothing, such as one that arrives after a focus loss
      // already let it go.
      if (held_.erase(event.key) > 0) released_.insert(event.key);
      return true;
    case Kind::PadButton:
      if (event.value != 0) {
        if (!padHeld_.contains(event.key)) {
          padHeld_.insert(event.key);
          padPressed_.insert(event.key);
        }
      } else {
        // A press and its release in one frame: the release waits, so the press is seen.
        if (padPressed_.contains(event.key)) return false;
        padHeld_.erase(event.key);
      }
      return true;
    case Kind::PadAxis:
      padAxes_.insert_or_assign(event.key, std::clamp(event.value, -1.f, 1.f));
      return true;
    case Kind::FocusLost:
      focusLost_ = true;
      // pressed_ is left alone: a key that went down earlier in this frame then answers true to
      // both GetKeyDown and GetKeyUp, and false to GetKey.
      for (const std::string& key : held_) released_.insert(key);
      held_.clear();
      padHeld_.clear();
      padAxes_.clear();
      return true;
  }
  return true;
}

// Sums all moves of a frame: from x 10 to 13 to 20 gives a delta of 3 + 7 = 10. Only a Stationary
// touch turns Moved; Began stays as it is.
void Input::Move(Touch& touch, Vec2 position) {
  const Vec2 delta = position - touch.position;
  touch.deltaPosition += delta;
  touch.position = position;
  if (touch.phase == TouchPhase::Stationary && delta != Vec2(0)) touch.phase = TouchPhase::Moved;
}

// The first position only sets the starting point; otherwise a first event at (400, 300) would
// read as a jump of that size.
void Input::TrackPointer(Vec2 position) {
  if (hasPointer_) pointerDelta_ += position - lastPointer_;
  lastPointer_ = position;
  hasPointer_ = true;
}

// The index is a place in this frame's list, not a finger id, and it can shift when an earlier
// touch is removed. The reference holds until BeginFrame or Clear.
const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount())
    throw EngineError("GetTouch(" + std::to_string(index) + "): there are " + std::to_string(touchCount()) +
                      " touches");
  return touches_[static_cast<std::size_t>(index)];
}

const Touch* Input::FindTouch(int fingerId) const {
  for (const Touch& touch : touches_)
    if (touch.fingerId == fingerId) return &touch;
  return nullptr;
}

float Input::GetAxis(std::string_view name) const {
  if (name == "Mouse X") return pointerDelta_.x;
  if (name == "Mouse Y") return pointerDelta_.y;
  throw EngineError("unknown input axis \"" + std::string(name) + "\" (known: \"Mouse X\", \"Mouse Y\")");
}

// Names must match exactly, in lower case; nothing is converted here.
bool Input::GetKey(std::string_view key) const { return held_.contains(key); }
bool Input::GetKeyDown(std::string_view key) const { return pressed_.contains(key); }
bool Input::GetKeyUp(std::string_view key) const { return released_.contains(key); }

bool Input::GetPadButton(std::string_view button) const { return padHeld_.contains(button); }
bool Input::GetPadButtonDown(std::string_view button) const { return padPressed_.contains(button); }
float Input::padAxis(std::string_view axis) const {
  const auto it = padAxes_.find(axis);
  return it == padAxes_.end() ? 0.f : it->second;
}

// Held keys vanish without being reported as released, and queued events are lost. lastDevice_ is
// kept.
void Input::Clear() {
  queue_.clear();
  touches_.clear();
  held_.clear();
  pressed_.clear();
  released_.clear();
  padHeld_.clear();
  padPressed_.clear();
  padAxes_.clear();
  changed_.clear();
  focusLost_ = false;
  pointerDelta_ = Vec2(0);
  hasPointer_ = false;
}

}  // namespace burrow
