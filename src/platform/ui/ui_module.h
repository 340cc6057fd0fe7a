// Plugs the UI into the game: the UiSystem and EventSystem services, the widget components
// (RectTransform, Canvas, CanvasGroup, Image, Text, Button, Slider, Dropdown) in the content
// registry, the frame steps (layout and pointer events in the Input phase, the draw list in
// the Render phase unless headless) and the script commands `tap-node PATH` and, headless,
// `screen-size W H`.
// Call after InstallInput: the event system reads the Input service.
#pragma once

namespace burrow {
struct ModuleContext;
class ScriptCommands;
}  // namespace burrow

namespace burrow {

class ComponentRegistry;
class Engine;
class UiSystem;

void RegisterUiComponents(ComponentRegistry& registry);
void InstallUi(ModuleContext& context);
// `tap-node PATH`: taps the centre of the one active node the path names (node_path.h).
void AddUiCommands(ScriptCommands& script, Engine& engine);
// `screen-size W H`: the UI's screen turns or resizes (a headless run has no window to follow).
void AddScreenTurnCommand(ScriptCommands& script, UiSystem& ui);

}  // namespace burrow
