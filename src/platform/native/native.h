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

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace burrow::native
