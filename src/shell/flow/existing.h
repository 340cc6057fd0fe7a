// What a step reads through a pointer, a shared pointer or a handle, or EngineError naming it
// when it does not exist yet: the caller's step fails cleanly instead of following a null.
#pragma once

#include "platform/engine/error.h"

#include <string>

namespace burrow::shell {

template <class Pointer>
auto& Existing(const Pointer& object, const char* what) {
  if (!object) throw EngineError(std::string(what) + " does not exist yet");
  return *object;
}

}  // namespace burrow::shell
