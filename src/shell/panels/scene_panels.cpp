#include "shell/panels/scene_panels.h"

#include "shell/panels/ui_widget_tool.h"

namespace burrow::shell {

void ClearUIRegistry() { UIWidgetTool::GetInstance()->AllChild.clear(); }

// ---------------------------------------------------------------- battle scene

void OverlayPanel::Start() {
  BasePanel::Start();
  Hide();
}

void GameOverPanel::End() { ClearUIRegistry(); }

}  // namespace burrow::shell
