#include "app/modules.h"

#include "platform/engine/engine.h"
#include "platform/native/native_install.h"
#include "platform/timeline/timeline_install.h"
#include "platform/tween/tween_install.h"

namespace burrow::app {

void InstallModules(ModuleContext& context) {
  tween::InstallTweens(context);
  timeline::InstallTimeline(context);
  native::InstallNative(context);
}

}  // namespace burrow::app
