/*
 * Empties the registry in which panels look up their children.
 */
#include "shell/panels/scene_panels.h"

#include "shell/panels/ui_widget_tool.h"

namespace burrow::shell {

void ClearUIRegistry() { UIWidgetTool::GetInstance()->AllChild.clear(); }

}  // namespace burrow::shell
