#include "platform/render/window_platform.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace burrow {
namespace {

// Pins the GL driver's shared objects for the life of the process. SDL unloads them when
// the window closes, which leaves the driver's own never-freed allocations unreachable, so
// leak checkers blame the game for them; the driver is needed until exit anyway.
void PinGlDriver() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        for (const char* part : {"dri", "gallium", "EGL", "GLES", "glapi", "LLVM", "drm"})
          if (name.find(part) != std::string::npos) {
            static_cast<std::vector<std::string>*>(out)->push_back(name);
            break;
          }
        return 0;
      },
      &names);
  for (const auto& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

void AfterWindowCreated(SDL_Window*) { PinGlDriver(); }

}  // namespace burrow
