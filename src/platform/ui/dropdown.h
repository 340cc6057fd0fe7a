// A dropdown: a list of option texts and the index of the chosen one, shown in a caption
// text. A click opens a popup list on top of its canvas (with a screen-wide blocker behind
// it, so a click elsewhere closes it); choosing an item sets the value and closes the list.
// onValueChanged runs only when the value really changes (choosing the current option again
// says nothing).
#pragma once

#include "platform/engine/handle.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

#include <string>
#include <vector>

namespace burrow {

class Node;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
  BURROW_COMPONENT(Dropdown)
 public:
  // Content fields: "options" (texts), "value" (index), "captionText" (name of the descendant
  // whose Text shows the choice; default "Label"), "itemHeight" (pixels; default the
  // dropdown's height), "fontSize", "listColor", "itemColor", "selectedItemColor",
  // "textColor", and the selectable's fields.
  void Deserialize(const ContentFields& fields) override;

  const std::vector<std::string>& options() const { return options_; }
  // Replacing the options keeps the value within them, without an event.
  void SetOptions(std::vector<std::string> options);
  void AddOptions(const std::vector<std::string>& options);
  void ClearOptions() { SetOptions({}); }

  int value() const { return value_; }
  // Clamped to the options; notifies only on a change.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  UiEvent<int>& onValueChanged() { return onValueChanged_; }

  bool isExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();
  // The popup's item for an option, while expanded (tests and tap-node reach items by name:
  // "Item <index>").
  Handle<Node> listNode() const { return list_; }

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  int Clamp(int value) const;
  void Set(int value, bool notify);
  void RefreshCaption();

  std::vector<std::string> options_;
  int value_ = 0;
  std::string captionName_ = "Label";
  Handle<Text> caption_;
  float itemHeight_ = 0;
  int fontSize_ = 24;
  Vec4 listColor_{1, 1, 1, 1};
  Vec4 itemColor_{1, 1, 1, 1};
  Vec4 selectedItemColor_{0.8f, 0.9f, 1, 1};
  Vec4 textColor_{0.1f, 0.1f, 0.1f, 1};
  Handle<Node> list_;
  Handle<Node> blocker_;
  UiEvent<int> onValueChanged_{this, "onValueChanged"};
};

}  // namespace burrow
