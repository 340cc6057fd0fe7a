/*
 * Empties the engine's table of registered UI children in one call.
 */
#include "shell/panels/scene_panels.h"

#include "shell/panels/ui_widget_tool.h"

namespace burrow::shell {

void ClearUIRegistry(Engine& engine) { UIWidgetTool::GetInstance(engine)->AllChild.clear(); }

}  // namespace burrow::shell
