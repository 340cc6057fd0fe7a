#include "platform/native/desktop_native_layer.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace burrow::native {

void DesktopNativeLayer::Call(std::string_view method) {
  log::Info("native {}()", method);
  Perform(method);
}

void DesktopNativeLayer::Call(std::string_view method, std::string_view argument) {
  log::Info("native {}({})", method, argument);
  Perform(method);
}

void DesktopNativeLayer::Perform(std::string_view method) {
  // The only call with a meaning on a desktop; adverts and platform pages have none.
  if (method == "QuitGame") engine_.RequestQuit(0);
}

}  // namespace burrow::native
