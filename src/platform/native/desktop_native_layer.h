// The native layer on a desktop: no phone behind it. Each call is logged as
// "native GameVideo1(1)"; "QuitGame" ends the game cleanly; adverts and platform pages do
// nothing and nothing answers them (a rewarded advert is never reported as watched, as on a
// phone whose advert failed to load). Callbacks can still be delivered the way the phone
// does through native::PostMessage or the script command `message NODE METHOD ARG`.
#pragma once

#include "platform/native/native.h"

namespace burrow {
class Engine;
}

namespace burrow::native {

class DesktopNativeLayer : public NativeLayer {
 public:
  explicit DesktopNativeLayer(Engine& engine) : engine_(engine) {}

  void Call(std::string_view method) override;
  void Call(std::string_view method, std::string_view argument) override;
  std::string_view backend() const override { return "desktop"; }

 private:
  void Perform(std::string_view method);
  Engine& engine_;
};

}  // namespace burrow::native
