// Stand-ins that keep the match library linking while its pieces land. Each owner deletes the
// definitions here as the real ones arrive in their own files; the file goes with the last one.
#include "battle/char_system.h"
#include "panels/main_panel.h"
#include "player/i_main_char.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "shell/flow/scene_systems.h"

namespace burrow::battle {
void CharSystem::Start() {}
void CharSystem::Update() {}
void CharSystem::End() {}
}  // namespace burrow::battle

namespace burrow::panels {
namespace {
struct MainPanelStatics {
  std::function<void()> tipMsgCallBack;
};
}  // namespace
std::function<void()>& MainPanel::TipMsgCallBack() { return Engine::Current().State<MainPanelStatics>().tipMsgCallBack; }
void MainPanel::Start() { BasePanel::Start(); }
void MainPanel::Update() {}
void MainPanel::End() { TipMsgCallBack() = nullptr; }
void RegisterSkeletonPanels() {
  shell::RegisterPanelMaker("BattleScenePanel/MainPanel",
                            [](Handle<Node> node) { return std::make_unique<MainPanel>(std::move(node)); });
}
}  // namespace burrow::panels

namespace burrow::player {
void IMainChar::GameWin() { throw EngineError("the player's win is not built yet"); }
}  // namespace burrow::player
