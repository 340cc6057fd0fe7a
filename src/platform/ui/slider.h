// A slider: a value in [minValue, maxValue] set by pressing or dragging along it, shown by a
// fill rect (stretched from the start to the value) and a handle rect (at the value).
// onValueChanged runs only when the value really changes.
#pragma once

#include "platform/engine/handle.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

#include <string>

namespace burrow {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
  BURROW_COMPONENT(Slider)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  // Content fields: "minValue", "maxValue", "value", "wholeNumbers", "direction" (the names
  // above), "fillRect" and "handleRect" (names of descendants), and the selectable's fields.
  void Deserialize(const ContentFields& fields) override;

  float value() const { return value_; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetRange(float min, float max);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);
  // The value as a fraction of the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  UiEvent<float>& onValueChanged() { return onValueChanged_; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 protected:
  void Awake() override;

 private:
  float Clamp(float value) const;
  void Set(float value, bool notify);
  void FromPointer(const Vec2& screen);
  void UpdateVisuals();

  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  Direction direction_ = Direction::LeftToRight;
  std::string fillName_, handleName_;
  Handle<RectTransform> fill_, handle_;
  UiEvent<float> onValueChanged_{this, "onValueChanged"};
};

// The first descendant of `root` (not `root` itself) named `name`, depth-first; empty when none.
Handle<Node> FindDescendant(const Node& root, std::string_view name);

}  // namespace burrow
