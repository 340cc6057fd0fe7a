#include "shell/panels/scene_panels.h"

#include "shell/panels/ui_widget_tool.h"

#include "platform/engine/engine.h"

namespace burrow::shell {

void ClearUIRegistry(Engine& engine) { UIWidgetTool::GetInstance(engine)->AllChild.clear(); }
void ClearUIRegistry() { ClearUIRegistry(Engine::Current()); }  // TRANSITION

}  // namespace burrow::shell
