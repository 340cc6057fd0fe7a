// The engine's own error: raised by an empty or destroyed handle, a failed lookup the
// caller cannot go on from, or bad content. Every callback boundary catches it.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace burrow {

class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The failure boundary: runs `body`; anything it throws is handed to `failed` as a reason
// and goes no further. True when the body finished.
template <class Body, class Failed>
bool RunGuarded(Body&& body, Failed&& failed) {
  try {
    body();
    return true;
  } catch (const std::exception& e) {
    failed(e.what());
  } catch (...) {
    failed("unknown exception");
  }
  return false;
}

}  // namespace burrow
