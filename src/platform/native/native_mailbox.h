// The queue between the native layer's threads and the engine's main thread. Messages posted
// during a delivery wait for the next one.
#pragma once

#include "platform/native/native.h"

#include <mutex>
#include <vector>

namespace burrow {
class Engine;
}

namespace burrow::native {

class NativeMailbox {
 public:
  // The process's mailbox: JNI callbacks carry no engine, so they post here.
  static NativeMailbox& Process();

  void Post(NativeMessage message);
  // Sends every message queued before this call as Engine::SendMessage; returns how many.
  std::size_t Deliver(Engine& engine);
  std::size_t pending() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<NativeMessage> queue_;
};

}  // namespace burrow::native
