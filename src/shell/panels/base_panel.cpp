/*
 * Connects a panel object to its node tree and to the UI registry. Start puts a UIBehaviours on
 * the marked descendants, which registers them; the lookups and the listener helpers then find
 * them by name, so they work only after Start. Show and Hide change the canvas group alone.
 */
#include "shell/panels/base_panel.h"

#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "shell/panels/ui_behaviours.h"
#include "shell/panels/find_tool.h"
#include "shell/panels/ui_widget_tool.h"

#include <vector>

namespace burrow::shell {
namespace {

// "Close_Inter" matches, "Inter" does not; the size check keeps the subtraction from wrapping on
// names shorter than the suffix.
bool EndsWithInter(const std::string& name) {
  static constexpr std::string_view kSuffix = "_Inter";
  return name.size() >= kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

}  // namespace

// The members Node and CanvasGroup hide the types of the same names inside the class, hence the
// burrow:: prefix. An empty node leaves CanvasGroup empty too.
BasePanel::BasePanel(Handle<burrow::Node> node) : Node(std::move(node)) {
  if (Node) CanvasGroup = Node->GetComponent<burrow::CanvasGroup>();
}

void BasePanel::Start() {
  std::vector<Handle<burrow::Node>> inter;
  ForEachActiveInTree(Node.Get(), [&](burrow::Node& node) {
    if (EndsWithInter(node.name())) inter.emplace_back(&node);
  });
  // Added after the walk: each one wakes and registers at once.
  for (const auto& node : inter)
    if (node) node->AddComponent<UIBehaviours>();
}

// The registry is asked by panel name and child name together, so the node's name is part of the
// key.
Handle<burrow::Node> BasePanel::GetChild(const std::string& childName) const {
  return UIWidgetTool::GetInstance(engine())->GetChild(Node.Get().name(), childName);
}

UIBehaviours& BasePanel::GetUIBehaviours(const std::string& childName) const {
  const Handle<burrow::Node> child = GetChild(childName);
  const Handle<UIBehaviours> behaviours = child ? child->GetComponent<UIBehaviours>() : Handle<UIBehaviours>();
  // Reached both when the child is not found and when it carries no UIBehaviours.
  if (!behaviours) throw EngineError("no registered child \"" + childName + "\"");
  return *behaviours;
}

void BasePanel::AddBtnOnClick(const std::string& childName, std::function<void()> action) const {
  GetUIBehaviours(childName).AddBtnOnClick(std::move(action));
}

void BasePanel::AddSliderValueChange(const std::string& childName, std::function<void(float)> action) const {
  GetUIBehaviours(childName).AddSliderValueChange(std::move(action));
}

void BasePanel::Show() const {
  CanvasGroup->SetBlocksRaycasts(true);
  CanvasGroup->SetAlpha(1);
}

void BasePanel::Hide() const {
  CanvasGroup->SetAlpha(0);
  CanvasGroup->SetBlocksRaycasts(false);
}

Engine& BasePanel::engine() const { return Node->world().engine(); }

}  // namespace burrow::shell
