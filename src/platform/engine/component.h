// Components live on nodes. A Component wakes, is enabled and disabled with its node and is
// told when destroyed; a Behaviour also starts once and takes part in the per-frame updates.
// Components can expose named message handlers (animation events, native callbacks).
#pragma once

#include "platform/engine/component_cast.h"
#include "platform/engine/error.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace burrow {

class Node;
class Transform;
class World;
class ContentFields;

class Behaviour;

namespace detail {

// Calls Update (pass 0) or LateUpdate (pass 1) on `count` behaviours of one dynamic type, each
// inside the failure boundary, until `stop` turns true; returns how many were called. Made per
// type, its calls are direct: a run of one type's behaviours costs no virtual call apiece.
using PassRunner = std::size_t (*)(Behaviour* const* targets, std::size_t count, const bool& stop);
struct PassRunners {
  PassRunner pass[2];
  const std::type_info* type;  // the dynamic type the runners were made for
};
template <class T>
const PassRunners* PassRunnersFor();
template <class T, int Pass>
std::size_t RunBehaviours(Behaviour* const* targets, std::size_t count, const bool& stop);

}  // namespace detail

// Declares a component's type name, used by content files and error lines, and for a
// behaviour its per-type update runners.
#define BURROW_COMPONENT(Type)                                                                \
 public:                                                                                      \
  static constexpr std::string_view kTypeName = #Type;                                        \
  std::string_view TypeName() const override { return kTypeName; }                           \
  const ::burrow::detail::PassRunners* passRunners() const override {                         \
    return ::burrow::detail::PassRunnersFor<Type>();                                          \
  }                                                                                           \
  template <class, int>                                                                       \
  friend std::size_t burrow::detail::RunBehaviours(::burrow::Behaviour* const*, std::size_t, \
                                                   const bool&);

class Component : public Object {
 public:
  using MessageHandler = std::function<void(std::string_view argument)>;

  ~Component() override = default;

  virtual std::string_view TypeName() const = 0;
  // Null for a component that is no behaviour.
  virtual const detail::PassRunners* passRunners() const { return nullptr; }

  Node& node() const { return *node_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awake and on an active node: the state in which it receives updates.
  bool isActiveAndEnabled() const { return live_; }

  // Reads the component's fields from content; throws ContentError on a bad field.
  virtual void Deserialize(const ContentFields& fields);

  // True when a handler for `method` was called.
  bool ReceiveMessage(std::string_view method, std::string_view argument);
  bool HasMessageHandler(std::string_view method) const;

  // This component as a T (a base, a derived type or an interface), or nullptr when it is none.
  template <class T>
  T* As() {
    return detail::CachedCast<T>(this, castSlot());
  }
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<T>();
  }

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Exposes a by-name handler; a message without argument passes an empty string.
  void OnMessage(std::string method, MessageHandler handler);
  void OnMessage(std::string method, std::function<void()> handler);

 private:
  friend class World;
  friend class Node;

  struct NamedHandler {
    std::string method;
    MessageHandler handler;
  };

  std::uint32_t castSlot() const {
    if (castSlot_ == detail::kNoCastSlot) castSlot_ = detail::CastSlotOf(typeid(*this));
    return castSlot_;
  }

  Node* node_ = nullptr;
  mutable std::uint32_t castSlot_ = detail::kNoCastSlot;  // found on first use: constructors see no dynamic type
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyRequested_ = false;
  std::vector<NamedHandler> handlers_;
};

class Behaviour : public Component {
 public:
  bool started() const { return started_; }

  // Runs `routine` up to its first wait, then once per frame until it ends, this behaviour
  // is destroyed or its node deactivated.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  virtual void Start() {}
  // The base versions do nothing and take the behaviour out of that pass: one that does not
  // override them is left out from its first frame on (an override need not call them).
  virtual void Update();
  virtual void LateUpdate();

 private:
  friend class World;
  template <class, int>
  friend std::size_t detail::RunBehaviours(Behaviour* const*, std::size_t, const bool&);
  // The runners for this behaviour's own type, or the virtual ones when its class did not
  // declare itself (a subclass of a declared type inherits its parent's declaration).
  const detail::PassRunners* runners_ = nullptr;
  bool updates_ = true;
  bool lateUpdates_ = true;
  bool started_ = false;
  bool queuedForStart_ = false;
  std::size_t updateSlot_ = 0;
};

namespace detail {

// Reports an update's failure as the failure boundary does.
void ReportPassFailure(int pass, const Behaviour& behaviour, const char* what);

template <class T, int Pass>
std::size_t RunBehaviours(Behaviour* const* targets, std::size_t count, const bool& stop) {
  std::size_t called = 0;
  while (called < count && !stop) {
    T& behaviour = static_cast<T&>(*targets[called++]);
    RunGuarded(
        [&] {
          // Behaviour itself stands for any type: a virtual call. Otherwise the type is exact.
          if constexpr (std::is_same_v<T, Behaviour>) {
            if constexpr (Pass == 0) behaviour.Update(); else behaviour.LateUpdate();
          } else {
            if constexpr (Pass == 0) behaviour.T::Update(); else behaviour.T::LateUpdate();
          }
        },
        [&](const char* what) { ReportPassFailure(Pass, behaviour, what); });
  }
  return called;
}

template <class T>
const PassRunners* PassRunnersFor() {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    static const PassRunners runners{{&RunBehaviours<T, 0>, &RunBehaviours<T, 1>}, &typeid(T)};
    return &runners;
  } else {
    return nullptr;
  }
}

}  // namespace detail

}  // namespace burrow
