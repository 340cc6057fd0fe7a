/*
 * Keeps a selected index into a list of option strings and builds the popup list from plain nodes
 * each time it opens. A click toggles between Show() and Hide(); a row's click sets the value and
 * hides, and a click on the full-canvas blocker just hides. The popup hangs under the root canvas
 * rather than under the dropdown, so the dropdown must take it down itself. The index is clamped
 * whenever options or value change, which lets the caption index the options directly.
 */
#include "platform/ui/dropdown.h"

#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

#include <algorithm>

namespace burrow {

namespace {

// Closes the popup when a press lands anywhere outside the list.
class DropdownBlocker : public Component, public IPointerClickHandler {
  BURROW_COMPONENT(DropdownBlocker)
 public:
  explicit DropdownBlocker(Handle<Dropdown> owner) : owner_(std::move(owner)) {}
  void OnPointerClick(const PointerEvent&) override {
    // The owner may be destroyed while the popup is still up; the click then does nothing.
    if (Dropdown* owner = owner_.TryGet()) owner->Hide();
  }

 private:
  Handle<Dropdown> owner_;
};

// Keeps overwriting the result on the way up, so the outermost canvas wins; null when there is
// none.
Node* RootCanvasNode(Node& node) {
  Node* found = nullptr;
  for (Node* n = &node; n; n = n->parent())
    if (n->GetComponent<Canvas>()) found = n;
  return found;
}

}  // namespace

void Dropdown::Deserialize(const ContentFields& fields) {
  DeserializeSelectable(fields);
  if (fields.Has("options")) options_ = fields.Strings("options");
  // Must follow the options, because clamping depends on their count: with three options a value
  // of 7 becomes 2.
  value_ = Clamp(fields.Int("value", value_));
  captionName_ = fields.String("captionText", captionName_);
  itemHeight_ = fields.Float("itemHeight", itemHeight_);
  fontSize_ = fields.Int("fontSize", fontSize_);
  listColor_ = fields.Color("listColor", listColor_);
  itemColor_ = fields.Color("itemColor", itemColor_);
  selectedItemColor_ = fields.Color("selectedItemColor", selectedItemColor_);
  textColor_ = fields.Color("textColor", textColor_);
}

void Dropdown::Awake() {
  if (!captionName_.empty()) {
    const auto found = FindDescendant(node(), captionName_);
    if (found) caption_ = found->GetComponent<Text>();
  }
  RefreshCaption();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  // Disabling this node does not reach the popup, which lives elsewhere in the tree; without this
  // call the blocker would go on catching clicks.
  Hide();
}

int Dropdown::Clamp(int value) const {
  // With no options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (options_.empty()) return 0;
  return std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

// The value may be pulled back when the new list is shorter, but listeners are not told about it.
void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  value_ = Clamp(value_);
  RefreshCaption();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  auto all = options_;
  all.insert(all.end(), options.begin(), options.end());
  SetOptions(std::move(all));
}

void Dropdown::Set(int value, bool notify) {
  const int clamped = Clamp(value);
  // Compares after clamping: with three options and index 2 selected, setting 9 changes nothing
  // and notifies nobody.
  if (clamped == value_) return;
  value_ = clamped;
  // The caption is updated before listeners run, so they see it agree with the new value.
  RefreshCaption();
  if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::RefreshCaption() {
  // Does nothing without a caption text. An empty option list clears the caption, as index 0 would
  // then be out of range.
  if (Text* caption = caption_.TryGet())
    caption->SetText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)]);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  // Opening twice would overwrite the handles and leave the first popup with nobody to destroy it.
  if (isExpanded() || options_.empty()) return;
  Node* canvas = RootCanvasNode(node());
  const auto own = node().GetComponent<RectTransform>();
  if (!canvas || !own) {
    log::Error("Dropdown on '" + node().name() + "' needs a RectTransform under a Canvas to open its list");
    return;
  }
  const UiRect box = own->screenRect();
  const float itemHeight = itemHeight_ > 0 ? itemHeight_ : box.size().y;
  const float listHeight = itemHeight * static_cast<float>(options_.size());
  World& w = world();

  // The blocker first, the list last: both above everything else on the canvas.
  Node& blocker = w.CreateNode("Blocker", canvas);
  auto& blockerRect = blocker.AddComponent<RectTransform>();
  // Anchored to opposite corners with no size offset, the blocker covers the whole canvas.
  blockerRect.SetAnchors({0, 0}, {1, 1});
  blockerRect.SetSizeDelta({0, 0});
  blockerRect.SetAnchoredPosition({0, 0});
  // Fully transparent, so it is there for pointer hits and not to be seen.
  blocker.AddComponent<Image>().SetColor({0, 0, 0, 0});
  blocker.AddComponent<DropdownBlocker>(Handle<Dropdown>(this));
  blocker_ = Handle<Node>(&blocker);

  Node& list = w.CreateNode("Dropdown List", canvas);
  auto& listRect = list.AddComponent<RectTransform>();
  // With the pivot at the top left, the position set below is the list's top left corner.
  listRect.SetPivot({0, 1});
  listRect.SetSizeDelta({box.size().x, listHeight});
  // Below the dropdown, or above it when the screen ends first.
  const float top = box.min.y - listHeight >= 0 ? box.min.y : box.max.y + listHeight;
  list.transform().SetPosition({box.min.x, top, 0});
  list.AddComponent<Image>().SetColor(listColor_);
  list_ = Handle<Node>(&list);

  // Rows sit outside the dropdown's own subtree, so their listeners hold a checked handle instead
  // of a raw pointer.
  const Handle<Dropdown> self(this);
  for (std::size_t i = 0; i < options_.size(); ++i) {
    Node& item = w.CreateNode("Item " + std::to_string(i), &list);
    auto& itemRect = item.AddComponent<RectTransform>();
    itemRect.SetAnchors({0, 1}, {1, 1});
    itemRect.SetPivot({0.5f, 1});
    itemRect.SetSizeDelta({0, itemHeight});
    // Rows hang from the list's top edge: at a height of 30, row 2 sits at -60.
    itemRect.SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
    item.AddComponent<Image>().SetColor(static_cast<int>(i) == value_ ? selectedItemColor_ : itemColor_);
    const int index = static_cast<int>(i);
    item.AddComponent<Button>().onClick().AddListener([self, index] {
      Dropdown& owner = *self;  // raises when the dropdown is gone
      // Picking the row already selected notifies nobody, yet the list still closes.
      owner.SetValue(index);
      owner.Hide();
    });
    Node& label = w.CreateNode("Item Label", &item);
    auto& labelRect = label.AddComponent<RectTransform>();
    labelRect.SetAnchors({0, 0}, {1, 1});
    // Makes the label 20 units narrower than its row so the text keeps clear of the edges.
    labelRect.SetSizeDelta({-20, 0});
    labelRect.SetAnchoredPosition({0, 0});
    auto& text = label.AddComponent<Text>();
    text.SetText(options_[i]);
    text.SetFontSize(fontSize_);
    text.SetColor(textColor_);
    text.SetAlignment(Text::Alignment::MiddleLeft);
    text.SetWrap(false);
  }
}

// Can be called when nothing is open: empty or dead handles are skipped. Both are cleared
// afterwards, so a later Show() starts afresh.
void Dropdown::Hide() {
  if (Node* list = list_.TryGet()) world().Destroy(*list);
  if (Node* blocker = blocker_.TryGet()) world().Destroy(*blocker);
  list_ = {};
  blocker_ = {};
}

}  // namespace burrow
