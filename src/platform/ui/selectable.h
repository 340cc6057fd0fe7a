// The base of the interactive widgets (Button, Slider, Dropdown): an interactable flag (also
// switched off by any canvas group above that is not interactable) and a colour tint of the
// target graphic for normal, pressed and disabled.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"

namespace burrow {

class Graphic;

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable itself, enabled, and every canvas group above allows it.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }

  // The graphic the tint goes to: the one set, else the first graphic on this node.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { target_ = graphic; }

  const Vec4& normalColor() const { return normalColor_; }
  const Vec4& pressedColor() const { return pressedColor_; }
  const Vec4& disabledColor() const { return disabledColor_; }
  void SetColors(const Vec4& normal, const Vec4& pressed, const Vec4& disabled);

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 protected:
  // Reads "interactable", "normalColor", "pressedColor", "disabledColor".
  void DeserializeSelectable(const ContentFields& fields);
  void OnEnable() override { ApplyTint(); }
  void OnDisable() override;
  void Update() override;
  void ApplyTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  Handle<Graphic> target_;
  Vec4 normalColor_{1, 1, 1, 1};
  Vec4 pressedColor_{0.78f, 0.78f, 0.78f, 1};
  Vec4 disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  // What the last tint was worked out from: the world's structure and the graphic set.
  std::uint64_t tintVersion_ = ~std::uint64_t(0);
  const Graphic* tintTarget_ = nullptr;
};

}  // namespace burrow
