// The queue between the native layer's threads and the engine's main thread. Messages posted
// during a delivery wait for the next one.
#pragma once

#include "platform/native/native.h"

#include <mutex>
#include <optional>
#include <utility>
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
  // Drops the queued messages; the safe area stays, as the display it describes.
  void Clear();

  void PostSafeArea(const ScreenInsets& insets);
  // The latest safe area when it is newer than `seen` (0: none seen yet), and its number.
  std::optional<std::pair<ScreenInsets, unsigned long>> SafeAreaAfter(unsigned long seen) const;

 private:
  mutable std::mutex mutex_;
  std::vector<NativeMessage> queue_;
  ScreenInsets safeArea_;
  unsigned long safeAreaReport_ = 0;
};

}  // namespace burrow::native
