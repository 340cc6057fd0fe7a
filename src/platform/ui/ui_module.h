// Plugs the UI into the game: the UiSystem and EventSystem services, the widget components
// (RectTransform, Canvas, CanvasGroup, Image, Text, Button, Slider, Dropdown) in the content
// registry, the frame steps (layout and pointer events in the Input phase, the draw list in
// the Render phase unless headless) and the script command `tap-node PATH`.
// Call after InstallInput: the event system reads the Input service.
#pragma once

namespace burrow::app {
struct ModuleContext;
class ScriptRunner;
}  // namespace burrow::app

namespace burrow {

class ComponentRegistry;
class Engine;

void RegisterUiComponents(ComponentRegistry& registry);
void InstallUi(app::ModuleContext& context);
// `tap-node PATH`: taps the centre of the one active node the path names (node_path.h).
void AddUiCommands(app::ScriptRunner& script, Engine& engine);

}  // namespace burrow
