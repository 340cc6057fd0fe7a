#include "app/modules.h"
#include "platform/native/native_install.h"

namespace burrow::native {

void InstallNative(app::ModuleContext& context) { InstallNative(context.engine, {Backend::Platform}); }

}  // namespace burrow::native
