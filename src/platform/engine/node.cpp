/*
 * Keeps the tree links, sibling order and components of a node in step with the World's records.
 * Setters return early when nothing changes; otherwise they update the node and notify the World,
 * which keeps the name and tag indexes and the scene roots. A node sits in at most one ordered
 * list, its parent's children or its scene's roots, and in neither while detached.
 */
#include "platform/engine/node.h"

#include "platform/engine/world.h"

#include <algorithm>
#include <fmt/format.h>

namespace burrow {

Node::Node(World& world, std::string name) : world_(world), name_(std::move(name)) {}

Node::~Node() = default;

void Node::SetName(std::string name) {
  if (name == name_) return;
  // The World is handed only the node, so the old entry must go while name_ still holds the old
  // name.
  world_.UnindexName(*this);
  name_ = std::move(name);
  world_.IndexName(*this);
}

void Node::SetTag(std::string tag) {
  if (tag == tag_) return;
  world_.UnindexTag(*this);
  tag_ = std::move(tag);
  world_.IndexTag(*this);
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_.RefreshActive(*this);
}

Node& Node::child(std::size_t index) const {
  if (index >= children_.size())
    throw EngineError(fmt::format("child index {} out of range: '{}' has {} children", index, name_,
                                  children_.size()));
  return *children_[index];
}

bool Node::IsChildOf(const Node& ancestor) const {
  // The walk starts at this node, so a node counts as its own child; SetParent relies on that to
  // refuse a node as its own parent.
  for (const Node* n = this; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

Node& Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return *n;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this))
    throw EngineError(fmt::format("cannot parent '{}' under its own descendant '{}'", name_, parent->name_));
  world_.NoteStructureChange();

  // Read before the links change, because the world pose depends on the old parent.
  const Vec3 worldPosition = transform_.position();
  const Quat worldRotation = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();

  // A child also has scene_ set but is not listed among the scene's roots, so the parent must be
  // checked first.
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  } else if (scene_) {
    world_.RemoveFromScene(*this);
  }
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
    if (parent->scene_ != scene_) world_.SetSceneRecursive(*this, parent->scene_);
  } else if (scene_) {
    world_.AddToScene(*this, *scene_);
  }

  if (worldPositionStays) {
    Vec3 localScale = worldScale;
    if (parent) {
      const Vec3 parentScale = parent->transform_.lossyScale();
      // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the parent
      // is 0, the world value is taken as it is, avoiding a division by zero.
      for (int axis = 0; axis < 3; ++axis)
        localScale[axis] = parentScale[axis] != 0 ? worldScale[axis] / parentScale[axis] : worldScale[axis];
      transform_.SetLocalPose(parent->transform_.InverseTransformPoint(worldPosition),
                              glm::inverse(parent->transform_.rotation()) * worldRotation, localScale);
    } else {
      transform_.SetLocalPose(worldPosition, worldRotation, localScale);
    }
  } else {
    // The local values stay, but under a new parent they give a different world pose.
    transform_.MarkDirty();
  }
  world_.RefreshActive(*this);
}

std::size_t Node::siblingIndex() const {
  // A detached node without a parent searches its own children, which cannot contain it, so the
  // result is 0.
  const auto& siblings = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  return it == siblings.end() ? 0 : static_cast<std::size_t>(it - siblings.begin());
}

void Node::SetSiblingIndex(std::size_t index) {
  std::vector<Node*>* siblings = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!siblings) return;
  world_.NoteStructureChange();
  siblings->erase(std::find(siblings->begin(), siblings->end(), this));
  // Clamped after the removal: in a list of three, index 5 becomes 2, the end of the remaining
  // two. SetAsLastSibling passes the largest size_t and depends on this.
  index = std::min(index, siblings->size());
  siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Node::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }

void Node::ForEachDescendant(const std::function<void(Node&)>& visit) const {
  // Copy: the visitor may re-parent.
  const std::vector<Node*> children = children_;
  for (Node* child : children) {
    visit(*child);
    child->ForEachDescendant(visit);
  }
}

Handle<Node> Node::FindChild(std::string_view name) const {
  for (Node* child : children_)
    if (child->name_ == name) return Handle<Node>(child);
  return {};
}

Component& Node::Adopt(std::unique_ptr<Component> component) {
  // The reference stays valid after the move, since only the owning pointer changes hands.
  Component& added = *component;
  added.node_ = this;
  components_.push_back(std::move(component));
  world_.Adopt(added);
  return added;
}

int Node::SendMessage(std::string_view method, std::string_view argument) {
  int received = 0;
  // Handles: a handler may destroy components of this node.
  std::vector<Handle<Component>> receivers;
  for (const auto& c : components_)
    if (c->HasMessageHandler(method)) receivers.emplace_back(c.get());
  for (const auto& receiver : receivers) {
    Component* c = receiver.TryGet();
    if (!c) continue;
    ++received;
    World::Guard(fmt::format("message {}", method), c, [&] { c->ReceiveMessage(method, argument); });
  }
  return received;
}

}  // namespace burrow
