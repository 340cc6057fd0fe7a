#include "platform/ui/button.h"

namespace burrow {

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) onClick_.Invoke();
}

}  // namespace burrow
