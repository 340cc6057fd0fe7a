#include "platform/native/desktop_native_layer.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace burrow::native {

void DesktopNativeLayer::Send(std::string_view method, std::optional<std::string_view> argument) {
  log::Info("native {}({})", method, argument.value_or(""));
  // The only call with a meaning on a desktop; adverts and platform pages have none.
  if (method == "QuitGame") engine_.RequestQuit(0);
}

}  // namespace burrow::native
