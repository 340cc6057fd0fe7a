// The two singleton shapes of the game. Both are held by the engine the caller names (the one
// its node, panel or system runs in), so a new engine starts without them, as a fresh process
// would.
//   InstanceBase<T>: a plain object made on first GetInstance(engine) and kept while the engine
//   runs (facades, the builder manager).
//   MonoInstanceBase<T>: a component that publishes itself in its engine when it wakes (the
//   services on the entry node). GetInstance(engine) never creates one; before the component
//   woke or after it was destroyed the handle is empty and using it raises EngineError.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/world.h"

#include <memory>

namespace burrow::shell {

template <class T>
class InstanceBase {
 public:
  static T& GetInstance(Engine& engine) {
    auto& slot = engine.State<Slot>();
    if (!slot.instance) slot.instance = std::make_unique<T>();
    return *slot.instance;
  }

 protected:
  InstanceBase() = default;

 private:
  struct Slot {
    std::unique_ptr<T> instance;
  };
};

template <class T>
class MonoInstanceBase : public Behaviour {
 public:
  static Handle<T> GetInstance(Engine& engine) { return engine.State<Slot>().instance; }

 protected:
  // Subclasses that override it call this first.
  void Awake() override {
    Engine& engine = world().engine();
    engine.State<Slot>().instance = Handle<T>(static_cast<T*>(this));
  }

 private:
  struct Slot {
    Handle<T> instance;
  };
};

}  // namespace burrow::shell
