// Menus played with the keyboard, on a canvas: the arrow keys move a focus among the buttons a
// tap could press now (to the nearest one that way), Enter presses the focused one and Escape
// the first pressable of the canvas's "back" buttons. The focus shows as a frame over its
// button while the keyboard was used last.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <string>
#include <vector>

namespace burrow {

class Node;
class UiSystem;

// From the centres of `from` and `candidates`, the index of the nearest candidate lying in
// `direction` (off-axis distance counting double), or -1 when none lies that way.
int NextFocus(const Vec2& from, const Vec2& direction, const std::vector<Vec2>& candidates);

class KeyboardNavigation : public Behaviour {
  BURROW_COMPONENT(KeyboardNavigation)
 public:
  // Content field: "back" (button names, tried in order on Escape).
  void Deserialize(const ContentFields& fields) override;

  const Handle<Node>& focus() const { return focus_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<Node*> Pressable(const UiSystem& ui) const;
  void Move(const UiSystem& ui, const Vec2& direction);
  void ShowFrame(const UiSystem& ui, bool keyboard);

  std::vector<std::string> back_;
  Handle<Node> focus_;
  Handle<Node> frame_;
};

}  // namespace burrow
