// The engine's own error: raised by an empty or destroyed handle, a failed lookup the
// caller cannot go on from, or bad content. Every callback boundary catches it.
#pragma once

#include <stdexcept>
#include <string>

namespace burrow {

class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace burrow
