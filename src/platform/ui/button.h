// A button: a click (down and up over it) while interactable runs its click listeners in the
// order they were added.
#pragma once

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace burrow {

class Button : public Selectable, public IPointerClickHandler {
  BURROW_COMPONENT(Button)
 public:
  // Content fields: those of every selectable ("interactable", "normalColor", "pressedColor",
  // "disabledColor").
  void Deserialize(const ContentFields& fields) override { DeserializeSelectable(fields); }

  UiEvent<>& onClick() { return onClick_; }
  void OnPointerClick(const PointerEvent& event) override;

 private:
  UiEvent<> onClick_{this, "onClick"};
};

}  // namespace burrow
