/*
 * Works out one tint from the interactable and pressed flags and the groups above, and pushes it
 * to the target graphic. The setters and pointer handlers here call ApplyTint at once; Update
 * catches changes made elsewhere by comparing the world's structure version and the set graphic
 * with those of the last tint.
 */
#include "platform/ui/selectable.h"

#include "platform/engine/content.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

namespace burrow {

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // Switching off ends a press, so switching on again shows the normal colour.
  if (!interactable) pressed_ = false;
  ApplyTint();
}

bool Selectable::IsInteractable() const {
  return interactable_ && isActiveAndEnabled() && EffectiveGroupState(node()).interactable;
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* set = target_.TryGet()) return set;
  const auto own = node().GetComponent<Graphic>();
  return own.TryGet();
}

void Selectable::SetColors(const Vec4& normal, const Vec4& pressed, const Vec4& disabled) {
  normalColor_ = normal;
  pressedColor_ = pressed;
  disabledColor_ = disabled;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pressed_ = IsInteractable();
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

void Selectable::DeserializeSelectable(const ContentFields& fields) {
  interactable_ = fields.Bool("interactable", interactable_);
  normalColor_ = fields.Color("normalColor", normalColor_);
  pressedColor_ = fields.Color("pressedColor", pressedColor_);
  disabledColor_ = fields.Color("disabledColor", disabledColor_);
}

void Selectable::Update() {
  // Whether it can be used changes only with the hierarchy and the groups above (which move
  // the structure version) or with its own state (whose setters tint at once).
  if (world().structureVersion() == tintVersion_ && target_.TryGet() == tintTarget_) return;
  ApplyTint();
}

void Selectable::ApplyTint() {
  // Recorded before the early return, so a node without a graphic is not searched again every
  // frame.
  tintVersion_ = world().structureVersion();
  tintTarget_ = target_.TryGet();
  Graphic* graphic = targetGraphic();
  if (!graphic) return;
  // Disabled is tested first, so it hides a press still held.
  graphic->SetTint(!IsInteractable() ? disabledColor_ : pressed_ ? pressedColor_ : normalColor_);
}

}  // namespace burrow
