// Plugs the UI into the game: the UiSystem and EventSystem services, the widget components
// (RectTransform, Canvas, CanvasGroup, Image, Text, Button, Slider, Dropdown) in the content
// registry, the frame steps (layout and pointer events in the Input phase, the draw list in
// the Render phase unless headless) and the script command `tap-node PATH`.
// Call after InstallInput: the event system reads the Input service.
#pragma once

namespace burrow {
struct ModuleContext;
class ScriptCommands;
}  // namespace burrow

namespace burrow {

class ComponentRegistry;
class Engine;

void RegisterUiComponents(ComponentRegistry& registry);
void InstallUi(ModuleContext& context);
// `tap-node PATH`: taps the centre of the one active node the path names (node_path.h).
void AddUiCommands(ScriptCommands& script, Engine& engine);

}  // namespace burrow
