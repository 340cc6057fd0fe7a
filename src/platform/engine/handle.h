// Checked handles: a Handle<T> remembers its object's lifetime token, tests false once the
// object is destroyed, and raises EngineError when used empty or after destruction.
#pragma once

#include "platform/engine/error.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace burrow {

struct LifeToken {
  bool alive = true;
};

// Base of everything that handles can point at (nodes and components).
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { token_->alive = false; }

  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 private:
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : object_(object) {
    if (object_) token_ = object_->lifeToken();
  }
  template <class U>
  Handle(const Handle<U>& other) requires std::is_convertible_v<U*, T*>
      : object_(other.TryGet()), token_(object_ ? object_->lifeToken() : nullptr) {}

  bool Alive() const noexcept { return object_ && token_ && token_->alive; }
  explicit operator bool() const noexcept { return Alive(); }

  // The object, or nullptr when empty or destroyed.
  T* TryGet() const noexcept { return Alive() ? object_ : nullptr; }

  T& Get() const {
    if (!object_) throw EngineError(std::string("empty handle to ") + TypeLabel());
    if (!Alive()) throw EngineError(std::string("handle to a destroyed ") + TypeLabel());
    return *object_;
  }
  T* operator->() const { return &Get(); }
  T& operator*() const { return Get(); }

  // A handle of a derived or base type when the object is one, else an empty handle.
  template <class U>
  Handle<U> As() const {
    return Handle<U>(dynamic_cast<U*>(TryGet()));
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.TryGet() == b.TryGet(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return !a.Alive(); }

 private:
  static const char* TypeLabel() { return typeid(T).name(); }

  T* object_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace burrow
