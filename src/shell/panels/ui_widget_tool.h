// The engine's registry of interactive panel children: panel name → child name → node.
// Filled by UIBehaviours when a panel starts; cleared wholesale by the panel that closes
// each scene.
#pragma once

#include "shell/services/instance_base.h"

#include <map>
#include <string>

namespace burrow::shell {

class UIWidgetTool : public MonoInstanceBase<UIWidgetTool> {
  BURROW_COMPONENT(UIWidgetTool)
 public:
  std::map<std::string, std::map<std::string, Handle<Node>>> AllChild;

  // A second registration of the same child is logged and ignored; the first stays.
  void Register(const std::string& panelName, const std::string& childName, Handle<Node> child);
  // The registered node; empty, with an error line, when it is not registered or destroyed.
  Handle<Node> GetChild(const std::string& panelName, const std::string& childName) const;

 protected:
  void Awake() override;
};

}  // namespace burrow::shell
