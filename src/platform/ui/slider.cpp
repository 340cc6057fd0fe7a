/*
 * Keeps a value within a range and shows it by moving the anchors of two descendants. Presses and
 * drags become a fraction of the slider's length in FromPointer, then a value in
 * SetNormalizedValue, and pass through Set, which clamps, redraws and notifies. Deserialize only
 * stores the settings; Awake looks up the fill and handle by name and places them for the first
 * time.
 */
#include "platform/ui/slider.h"

#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_content.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace burrow {

// A child's whole subtree is searched before its next sibling, so a deep match can come before a
// shallower one.
Handle<Node> FindDescendant(const Node& root, std::string_view name) {
  for (Node* child : root.children()) {
    if (child->name() == name) return Handle<Node>(child);
    if (auto found = FindDescendant(*child, name)) return found;
  }
  return {};
}

namespace {
constexpr std::array<std::pair<const char*, Slider::Direction>, 4> kDirections{{
    {"LeftToRight", Slider::Direction::LeftToRight},
    {"RightToLeft", Slider::Direction::RightToLeft},
    {"BottomToTop", Slider::Direction::BottomToTop},
    {"TopToBottom", Slider::Direction::TopToBottom},
}};
}  // namespace

void Slider::Deserialize(const ContentFields& fields) {
  DeserializeSelectable(fields);
  min_ = fields.Float("minValue", min_);
  max_ = fields.Float("maxValue", max_);
  // The negated test also catches a NaN limit, for which the comparison is false.
  if (!(min_ <= max_)) fields.Fail("maxValue", "maxValue is below minValue");
  wholeNumbers_ = fields.Bool("wholeNumbers", wholeNumbers_);
  // Clamp uses the limits and wholeNumbers_, so all three must be read first.
  value_ = Clamp(fields.Float("value", value_));
  direction_ = ParseNamed(fields, "direction", kDirections, direction_);
  fillName_ = fields.String("fillRect", fillName_);
  handleName_ = fields.String("handleRect", handleName_);
}

void Slider::Awake() {
  const auto find = [&](const std::string& name) -> Handle<RectTransform> {
    if (name.empty()) return {};
    const auto found = FindDescendant(node(), name);
    const auto rect = found ? found->GetComponent<RectTransform>() : Handle<RectTransform>();
    if (!rect) log::Error("Slider on '" + node().name() + "': no descendant '" + name + "' with a RectTransform");
    return rect;
  };
  fill_ = find(fillName_);
  handle_ = find(handleName_);
  UpdateVisuals();
}

float Slider::Clamp(float value) const {
  // NaN compares false with both limits, so std::clamp would not stop it.
  if (std::isnan(value)) value = min_;
  value = std::clamp(value, min_, max_);
  return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
  const float clamped = Clamp(value);
  if (clamped == value_) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged_.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::SetRange(float min, float max) {
  if (!(min <= max)) throw EngineError("Slider range: max below min");
  min_ = min;
  max_ = max;
  Set(value_, true);
  // Set returns early when the value is unchanged, yet its fraction can differ: 5 is halfway in 0
  // to 10 but a quarter of 0 to 20, so the visuals are placed again.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetDirection(Direction direction) {
  direction_ = direction;
  UpdateVisuals();
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.f; }

void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  if (IsInteractable()) FromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (IsInteractable()) FromPointer(event.position);
}

void Slider::FromPointer(const Vec2& screen) {
  // Measured along the fill's parent (the fill area) when there is one, else the slider itself.
  const RectTransform* area = nullptr;
  // The fill's own rect changes with the value, so its parent is the steady ruler.
  if (const RectTransform* fill = fill_.TryGet(); fill && fill->node().parent())
    area = fill->node().parent()->GetComponent<RectTransform>().TryGet();
  if (!area) area = node().GetComponent<RectTransform>().TryGet();
  Vec2 local;
  if (!area || !area->ScreenPointToLocalPoint(screen, local)) return;
  const UiRect r = area->rect();
  const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
  const float span = horizontal ? r.size().x : r.size().y;
  if (span <= 0) return;
  float t = std::clamp(horizontal ? (local.x - r.min.x) / span : (local.y - r.min.y) / span, 0.f, 1.f);
  // A local.x of -50 in a rect from -100 to 100 gives 50 / 200 = 0.25; RightToLeft turns it into
  // 0.75, or 7.5 in a range of 0 to 10.
  if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
  const float t = normalizedValue();
  const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
  const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  const int axis = horizontal ? 0 : 1;
  if (RectTransform* fill = fill_.TryGet()) {
    // The cross axis keeps anchors 0 to 1. With t = 0.25 the fill spans 0 to 0.25, or 0.75 to 1
    // when reversed, so it starts at the low-value end.
    Vec2 low(0), high(1);
    if (reversed)
      low[axis] = 1 - t;
    else
      high[axis] = t;
    fill->SetAnchors(low, high);
  }
  if (RectTransform* handle = handle_.TryGet()) {
    Vec2 low(0), high(1);
    low[axis] = high[axis] = reversed ? 1 - t : t;
    handle->SetAnchors(low, high);
  }
}

}  // namespace burrow
