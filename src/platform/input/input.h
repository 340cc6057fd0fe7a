// Touches, pointer motion and keys for the game. Every source (SDL events, the automation
// script) pushes raw events into one queue; BeginFrame drains it at the start of the frame,
// so the game sees one consistent state for the whole frame. Positions are screen pixels,
// origin bottom-left, y up. On desktop the mouse is finger 0 while no touch screen speaks.
#pragma once

#include "platform/engine/math.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0};
  Vec2 deltaPosition{0};  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
  Vec2 pressPosition{0};  // where the finger went down
};

// One raw event, in arrival order. Finger ids are small numbers; the SDL feed maps its
// device ids to the lowest free one, as phones number their fingers.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, PadButton, PadAxis, FocusLost };
  Kind kind = Kind::PointerMove;
  int finger = 0;
  Vec2 position{0};
  // Lower-case key name ("a", "escape", "space", "left") for key events; the game
  // controller's control name ("a", "start", "leftx", "righty") for pad events.
  std::string key;
  float value = 0;  // pad events: a button 1 or 0, an axis in [-1, 1] (y down, as SDL gives it)
};

// Where the last input came from (key hints show only after a keyboard).
enum class InputDevice { Pointer, Keyboard, Pad };

class Input {
 public:
  // Thread-compatible, main thread only: sources push between frames.
  void Push(InputEvent event);
  void PointerDown(int finger, Vec2 position);
  void PointerMove(int finger, Vec2 position);
  void PointerUp(int finger, Vec2 position);

  // Drains the queue into this frame's state. A finger changes phase at most once a frame
  // (a down and an up queued together become Began this frame and Ended the next), so no
  // press is lost to a fast tap.
  void BeginFrame();

  int touchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at `index` (0 .. touchCount-1); raises EngineError outside that range.
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return touches_; }
  // The touch of that finger this frame, if any.
  const Touch* FindTouch(int fingerId) const;

  // This frame's pointer movement in pixels (finger 0, or the mouse): "Mouse X" / "Mouse Y".
  Vec2 pointerDelta() const { return pointerDelta_; }
  float GetAxis(std::string_view name) const;

  // Keys by lower-case name.
  bool GetKey(std::string_view key) const;
  bool GetKeyDown(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;

  // The game controller, by SDL's control names: buttons held/pressed/released this frame,
  // and axes in [-1, 1] (0 for one never moved).
  bool GetPadButton(std::string_view button) const;
  bool GetPadButtonDown(std::string_view button) const;
  float padAxis(std::string_view axis) const;

  InputDevice lastDevice() const { return lastDevice_; }
  // The window lost focus or the app went to the background this frame. Held keys and pad
  // buttons are let go then: their releases would go elsewhere.
  bool focusLost() const { return focusLost_; }

  bool hasPendingEvents() const { return !queue_.empty(); }
  void Clear();

 private:
  bool Apply(const InputEvent& event);
  Touch* Find(int finger);
  void Move(Touch& touch, Vec2 position);
  void TrackPointer(Vec2 position);

  std::deque<InputEvent> queue_;
  std::vector<Touch> touches_;
  Vec2 pointerDelta_{0};
  Vec2 lastPointer_{0};
  bool hasPointer_ = false;
  std::vector<int> changed_;  // fingers that began or ended this frame
  std::set<std::string, std::less<>> held_;
  std::set<std::string, std::less<>> pressed_;
  std::set<std::string, std::less<>> released_;
  std::set<std::string, std::less<>> padHeld_;
  std::set<std::string, std::less<>> padPressed_;
  std::map<std::string, float, std::less<>> padAxes_;
  InputDevice lastDevice_ = InputDevice::Pointer;
  bool focusLost_ = false;
};

}  // namespace burrow
