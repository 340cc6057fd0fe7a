#include "app/modules.h"
#include "platform/tween/tween_install.h"

namespace burrow::tween {

void InstallTweens(app::ModuleContext& context) { InstallTweens(context.engine); }

}  // namespace burrow::tween
