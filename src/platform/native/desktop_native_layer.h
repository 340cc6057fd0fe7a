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

  std::string_view backend() const override { return "desktop"; }

 protected:
  void Send(std::string_view method, std::optional<std::string_view> argument) override;

 private:
  Engine& engine_;
};

}  // namespace burrow::native
