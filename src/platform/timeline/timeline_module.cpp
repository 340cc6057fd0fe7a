#include "app/modules.h"
#include "platform/timeline/timeline_install.h"

namespace burrow::timeline {

void InstallTimeline(app::ModuleContext& context) { InstallTimeline(context.engine); }

}  // namespace burrow::timeline
