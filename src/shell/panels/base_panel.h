// The base of every panel: a plain object over one instantiated template under the canvas.
// Panels are never deactivated to hide them:
//   hide: canvas-group alpha 0, pointer input passes through;
//   show: pointer input blocked, alpha 1.
#pragma once

#include "platform/engine/handle.h"
#include "platform/ui/canvas_group.h"

#include <functional>
#include <string>

namespace burrow {
class Engine;
class Node;
}

namespace burrow::shell {

class UIBehaviours;

class BasePanel {
 public:
  // Fetches the canvas group of `node` itself (not of its children or parents).
  explicit BasePanel(Handle<burrow::Node> node);
  virtual ~BasePanel() = default;
  BasePanel(const BasePanel&) = delete;
  BasePanel& operator=(const BasePanel&) = delete;

  const Handle<burrow::Node>& P_Node() const { return Node; }
  const Handle<burrow::CanvasGroup>& P_CanvasGroup() const { return CanvasGroup; }
  // The engine the panel's node lives in.
  Engine& engine() const;

  // Registers every active "_Inter" descendant in the UI registry. Overrides call it first.
  virtual void Start();
  virtual void Update() {}
  virtual void End() {}

  // The registered child of this panel, or empty (logged by the registry).
  Handle<burrow::Node> GetChild(const std::string& childName) const;
  // Raise EngineError when the child is not registered (the caller's step fails).
  UIBehaviours& GetUIBehaviours(const std::string& childName) const;
  void AddBtnOnClick(const std::string& childName, std::function<void()> action) const;
  void AddSliderValueChange(const std::string& childName, std::function<void(float)> action) const;

  // The two states every panel Part means by "show" and "hide".
  void Show() const;
  void Hide() const;

  Handle<burrow::Node> Node;
  Handle<burrow::CanvasGroup> CanvasGroup;
};

}  // namespace burrow::shell
