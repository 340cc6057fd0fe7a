// A node of the scene graph: a name, a tag, an own active flag, a parent, ordered children,
// a transform and components. Nodes are owned by the World; reach them through Handle<Node>.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

class Scene;
class World;

class Node : public Object {
 public:
  Node(World& world, std::string name);
  ~Node() override;

  World& world() const { return world_; }
  // The scene this node belongs to; nullptr while it is detached (being built).
  Scene* scene() const { return scene_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Node* parent() const { return parent_; }
  const std::vector<Node*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  // The child at `index`; raises EngineError when out of range.
  Node& child(std::size_t index) const;
  // Re-parents as the last child (nullptr: a root of this node's scene). `worldPositionStays`
  // keeps the world pose; otherwise the local placement is kept.
  void SetParent(Node* parent, bool worldPositionStays = true);
  std::size_t siblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Node& ancestor) const;
  Node& root();

  // Depth-first, pre-order walk of the descendants (not this node); children in order.
  void ForEachDescendant(const std::function<void(Node&)>& visit) const;
  // The first direct child of that name, or an empty handle.
  Handle<Node> FindChild(std::string_view name) const;

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  Handle<T> GetComponent() const;
  template <class T>
  std::vector<Handle<T>> GetComponents() const;
  template <class T>
  Handle<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Delivers a by-name message to every component of this node that handles it;
  // each handler runs inside the failure boundary. Returns how many components received it.
  int SendMessage(std::string_view method, std::string_view argument = {});

  bool destroyRequested() const { return destroyRequested_; }

 private:
  friend class World;
  friend class Transform;
  Component& Adopt(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<Handle<T>>& out, bool includeInactive, bool firstOnly) const;

  World& world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
  std::size_t worldSlot_ = 0;
};

template <class T, class... Args>
T& Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T&>(Adopt(std::move(component)));
}

template <class T>
Handle<T> Node::GetComponent() const {
  for (const auto& c : components_)
    if (!c->destroyRequested_)
      if (T* typed = c->template As<T>()) return Handle<T>(typed);
  return {};
}

template <class T>
std::vector<Handle<T>> Node::GetComponents() const {
  std::vector<Handle<T>> found;
  for (const auto& c : components_)
    if (!c->destroyRequested_)
      if (T* typed = c->template As<T>()) found.emplace_back(typed);
  return found;
}

template <class T>
void Node::CollectInChildren(std::vector<Handle<T>>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (c->destroyRequested_) continue;
    if (T* typed = c->template As<T>()) {
      out.emplace_back(typed);
      if (firstOnly) return;
    }
  }
  for (const Node* child : children_) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
Handle<T> Node::GetComponentInChildren(bool includeInactive) const {
  std::vector<Handle<T>> found;
  CollectInChildren(found, includeInactive, true);
  return found.empty() ? Handle<T>() : found.front();
}

template <class T>
std::vector<Handle<T>> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<Handle<T>> found;
  CollectInChildren(found, includeInactive, false);
  return found;
}

}  // namespace burrow
