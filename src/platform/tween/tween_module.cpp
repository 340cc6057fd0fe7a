/*
 * Installs the tween system on the context's engine, dropping the returned reference.
 */
#include "platform/engine/module_context.h"
#include "platform/tween/tween_module.h"

namespace burrow::tween {

void InstallTween(ModuleContext& context) { InstallTween(context.engine); }

}  // namespace burrow::tween
