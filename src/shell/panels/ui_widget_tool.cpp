/*
 * Keeps panel children in a two-level map, so that code can later reach a node by its panel's and
 * its own name.
 */
#include "shell/panels/ui_widget_tool.h"

#include "platform/engine/log.h"

namespace burrow::shell {

void UIWidgetTool::Awake() {
  MonoInstanceBase::Awake();
  AllChild.clear();
}

void UIWidgetTool::Register(const std::string& panelName, const std::string& childName, Handle<Node> child) {
  auto& children = AllChild[panelName];
  // Only the name is tested, so a destroyed child still holds its place: a panel built again under
  // the same name cannot register it until AllChild is cleared.
  if (children.contains(childName)) {
    log::Info("{}下的{}已经注册了", panelName, childName);
    return;
  }
  children.emplace(childName, std::move(child));
}

Handle<Node> UIWidgetTool::GetChild(const std::string& panelName, const std::string& childName) const {
  if (const auto panel = AllChild.find(panelName); panel != AllChild.end())
    if (const auto child = panel->second.find(childName); child != panel->second.end() && child->second)
      return child->second;
  log::Error("{}下的{}没有注册", panelName, childName);
  return {};
}

}  // namespace burrow::shell
