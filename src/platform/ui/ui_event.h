// A widget event (a button's click, a slider's value change): listeners run in the order
// they were added, each inside the failure boundary, so one failing listener does not keep
// the others from hearing the event.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/world.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace burrow {

class Component;

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent(const Component* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    // A listener may add or remove listeners, or destroy the owner with this event: the
    // invocation runs on copies of what it needs and names the owner only while it lives.
    const auto snapshot = listeners_;
    const std::string name = name_;
    const Component* owner = owner_;
    const std::shared_ptr<LifeToken> alive = owner ? owner->lifeToken() : nullptr;
    for (const Entry& entry : snapshot)
      World::Guard(name, alive && alive->alive ? owner : nullptr, [&] { entry.listener(args...); });
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  const Component* owner_;
  std::string name_;
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace burrow
