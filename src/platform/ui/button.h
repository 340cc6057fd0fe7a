// A button: a click (down and up over it) while interactable runs its click listeners in the
// order they were added. Templates bind clicks without code: each "onClick" entry sends a
// by-name message, after the listeners added in code.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

#include <string>
#include <vector>

namespace burrow {

class Button : public Selectable, public IPointerClickHandler {
  BURROW_COMPONENT(Button)
 public:
  // A message a click sends, as the native layer sends them: to the active node of that name.
  struct MessageCall {
    std::string node;
    std::string method;
    std::string argument;
  };

  // Content fields: those of every selectable ("interactable", "normalColor", "pressedColor",
  // "disabledColor"), "onClick" ([{"node": ..., "method": ..., "argument": ...}]) and
  // "clickLog" (an info line written on every click, for automation to expect).
  void Deserialize(const ContentFields& fields) override;

  UiEvent<>& onClick() { return onClick_; }
  void OnPointerClick(const PointerEvent& event) override;

 private:
  UiEvent<> onClick_{this, "onClick"};
  std::vector<MessageCall> messageCalls_;
  std::string clickLog_;
};

}  // namespace burrow
