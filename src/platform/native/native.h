// The seam to the phone's native layer (the Android activity on the Java side). The game
// calls named Java methods on the current activity with no argument or one string; the native
// layer answers later with by-name messages (node name, method, one string), which arrive at
// the start of a frame through the engine's message mechanism (Engine::SendMessage).
//
//   native::Call("ChaPing");                 // an interstitial advert
//   native::Call("GameVideo1", "1");         // a rewarded video of kind 1
//   // ... later, from the phone: AndroidObj.AdSuccessCallBack("1")
//
// Backends: Android (JNI), desktop (logs; "QuitGame" quits; adverts are no-ops and never
// answer) and a recorder for tests. Every call is made on the engine's main thread.
#pragma once

#include "platform/engine/screen_insets.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace burrow {
class Engine;
}

namespace burrow::native {

class NativeLayer {
 public:
  virtual ~NativeLayer() = default;

  // A Java method without result taking no argument, or one string. A method name that is
  // no Java identifier is refused with an error line on every backend.
  void Call(std::string_view method);
  void Call(std::string_view method, std::string_view argument);

  // "android", "desktop" or "recorder".
  virtual std::string_view backend() const = 0;

 protected:
  // `argument` is empty for the no-argument form.
  virtual void Send(std::string_view method, std::optional<std::string_view> argument) = 0;
};

// The running engine's native layer; raises EngineError when none is installed.
NativeLayer& Layer();
void Call(std::string_view method);
void Call(std::string_view method, std::string_view argument);

// A callback from the native layer: the engine's by-name message to the active node `node`.
struct NativeMessage {
  std::string node;
  std::string method;
  std::string argument;
  friend bool operator==(const NativeMessage&, const NativeMessage&) = default;
};

// Queues a callback for the start of the next frame, the way the phone delivers them.
// Thread-safe: the Android layer posts from its Java threads.
void PostMessage(NativeMessage message);

// The phone's safe area (the edges its display cut-out covers), reported whenever its window
// insets change, possibly before the game's engine exists. Thread-safe; the latest report is
// state, not a message: the engine's handler gets it at the start of the next frame, and a
// handler set later gets the report made before it.
void PostSafeArea(const ScreenInsets& insets);
// The one handler of `engine` (the UI lays out around the cut-out); a later call replaces it.
void OnSafeArea(Engine& engine, std::function<void(const ScreenInsets&)> handler);

}  // namespace burrow::native
