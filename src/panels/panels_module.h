// The battle panels' hook: the HUD and the five overlays as the makers of their templates, and
// the components the battle's templates and scene carry.
#pragma once

namespace burrow {
class ComponentRegistry;
struct ModuleContext;
}  // namespace burrow

namespace burrow::panels {

// CountDown, CountdownUrgency, TimeLineSign, TipLineBackdrop.
void RegisterPanelsComponents(ComponentRegistry& registry);
// The makers of "BattleScenePanel/MainPanel", ".../PausePanel", ".../GameOverPanel",
// ".../GameWinPanel", ".../GameTipsPanel", ".../VictoryPanel"; the components.
void InstallPanels(ModuleContext& context);

}  // namespace burrow::panels
