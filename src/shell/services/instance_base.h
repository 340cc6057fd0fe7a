// The two singleton shapes of the game.
//   InstanceBase<T>: a plain object made on first GetInstance() and kept for the process
//   (facades, the builder manager).
//   MonoInstanceBase<T>: a component that publishes itself when it wakes (the services on
//   the entry node). GetInstance() never creates one; before the component woke, or after
//   it was destroyed, the handle is empty and using it raises EngineError.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

#include <memory>

namespace burrow::shell {

template <class T>
class InstanceBase {
 public:
  // Public so a test can start from a fresh process state; game code never resets it.
  static inline std::unique_ptr<T> Instance;

  static T& GetInstance() {
    if (!Instance) Instance = std::make_unique<T>();
    return *Instance;
  }

 protected:
  InstanceBase() = default;
};

template <class T>
class MonoInstanceBase : public Behaviour {
 public:
  static inline Handle<T> Instance;

  static Handle<T> GetInstance() { return Instance; }

 protected:
  // Subclasses that override it call this first.
  void Awake() override { Instance = Handle<T>(static_cast<T*>(this)); }
};

}  // namespace burrow::shell
