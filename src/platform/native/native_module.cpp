/*
 * Unwraps the engine from the module context and delegates to the options overload.
 */
#include "platform/engine/module_context.h"
#include "platform/native/native_module.h"

namespace burrow::native {

void InstallNative(ModuleContext& context) { InstallNative(context.engine, {Backend::Platform}); }

}  // namespace burrow::native
