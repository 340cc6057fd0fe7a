/*
 * Holds the parts of Component that need its node, its world or the shared cast index: enabling
 * passes through to the world, and named messages run through the list of handlers the component
 * registered.
 */
#include "platform/engine/component.h"

#include "platform/engine/node.h"
#include "platform/engine/world.h"

#include <mutex>
#include <unordered_map>

namespace burrow {

// try_emplace takes the size before inserting, so the first type gets 0 and the next 1. Types from
// the 1025th on get kNoCastSlot, which sends CachedCast to dynamic_cast.
std::uint32_t detail::CastSlotOf(const std::type_info& type) {
  static std::mutex mutex;
  static std::unordered_map<const std::type_info*, std::uint32_t> slots;
  const std::lock_guard lock(mutex);
  const auto [it, added] = slots.try_emplace(&type, static_cast<std::uint32_t>(slots.size()));
  return it->second < kCastSlots ? it->second : kNoCastSlot;
}

Transform& Component::transform() const { return node_->transform(); }

World& Component::world() const { return node_->world(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  world().NoteStructureChange();
  if (enabled) {
    // On an inactive node, enabling just records the flag.
    if (node_->activeInHierarchy()) world().ActivateComponent(*this);
  } else {
    world().DeactivateComponent(*this);
  }
}

void Component::Deserialize(const ContentFields&) {}

void Component::OnMessage(std::string method, MessageHandler handler) {
  handlers_.push_back({std::move(method), std::move(handler)});
}

void Component::OnMessage(std::string method, std::function<void()> handler) {
  OnMessage(std::move(method), [handler = std::move(handler)](std::string_view) { handler(); });
}

bool Component::HasMessageHandler(std::string_view method) const {
  for (const auto& named : handlers_)
    if (named.method == method) return true;
  return false;
}

bool Component::ReceiveMessage(std::string_view method, std::string_view argument) {
  bool handled = false;
  // A handler may destroy this component outright; stop before touching it again.
  const Handle<Component> self(this);
  // By index: a handler may register further handlers.
  for (std::size_t i = 0; i < handlers_.size(); ++i) {
    if (handlers_[i].method != method) continue;
    // Copied, since registering a handler may reallocate the list and destroying the component
    // frees it while the function runs.
    MessageHandler handler = handlers_[i].handler;
    handler(argument);
    handled = true;
    if (!self) break;
  }
  return handled;
}

}  // namespace burrow
