/*
 * Forwards installation from a module context to the engine it carries.
 */
#include "platform/engine/module_context.h"
#include "platform/timeline/timeline_module.h"

namespace burrow::timeline {

void InstallTimeline(ModuleContext& context) { InstallTimeline(context.engine); }

}  // namespace burrow::timeline
