#include "platform/ui/ui_module.h"

#include "platform/engine/module_context.h"
#include "platform/engine/script_commands.h"
#include "platform/engine/engine.h"
#include "platform/engine/node_path.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/keyboard_navigation.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

namespace burrow {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<RectTransform>();
  registry.Register<Canvas>();
  registry.Register<KeyboardNavigation>();
  registry.Register<CanvasGroup>();
  registry.Register<Image>();
  registry.Register<Text>();
  registry.Register<Button>();
  registry.Register<Slider>();
  registry.Register<Dropdown>();
}

void AddUiCommands(ScriptCommands& script, Engine& engine) {
  using Outcome = ScriptCommands::Outcome;
  script.AddCommand("tap-node", [&engine](const ScriptCommand& c, bool first) -> Outcome {
    Input& input = engine.Service<Input>();
    if (!first) return input.hasPendingEvents() ? Outcome{Outcome::Wait, {}} : Outcome{};
    const auto found = FindOneActiveByPath(engine.world(), c.args[0]);
    if (const auto* why = std::get_if<std::string>(&found)) return {Outcome::Fail, *why};
    const auto rect = std::get<Node*>(found)->GetComponent<RectTransform>();
    if (!rect) return {Outcome::Fail, fmt::format("node \"{}\" has no RectTransform", c.args[0])};
    engine.Service<UiSystem>().Layout();
    const Vec2 centre = rect->screenRect().center();
    input.PointerDown(0, centre);
    input.PointerUp(0, centre);
    return {Outcome::Wait, {}};
  }, [](const ScriptCommand& c) -> std::optional<std::string> {
    if (c.args.size() != 1) return "expected NAME or PATH";
    return std::nullopt;
  });
}

void InstallUi(ModuleContext& context) {
  Engine& engine = context.engine;
  Input* input = engine.TryService<Input>();
  if (!input) throw EngineError("InstallUi needs the Input service: call InstallInput first");
  RegisterUiComponents(engine.registry());
  auto system = std::make_shared<UiSystem>(engine.resources());
  UiSystem& ui = engine.AddService(system);
  engine.AddService<UiOverlay>(system);  // what the renderer sees of it
  ui.SetScreenSize({float(context.options.width), float(context.options.height)});
  ui.SetSafeArea(context.options.safeArea);
  EventSystem& events = engine.AddService(std::make_shared<EventSystem>(ui, *input));
  // The ended scene's nodes are gone by now: the sprites only they held go before the new
  // scene's panels are built, so its pages are not made beside the old ones.
  engine.scenes().AddLoadedHandler([&ui](Scene&, const ContentDocument&) { ui.ReleaseUnusedSprites(); });
  // A scene loading in the background decodes its images' sprites on the loading thread:
  // decoding them all as its panels are built would hold up its first frame.
  engine.scenes().AddPreloader(std::string(Image::kTypeName), [&ui](const ContentFields& fields) {
    return fields.Has("sprite") ? ui.DecodeSpriteAhead(fields.String("sprite")) : nullptr;
  });
  engine.AddFrameStep(FramePhase::Input, "ui", [&ui, &events] {
    ui.Layout();
    events.Process();
  });
  if (!context.options.headless) engine.AddFrameStep(FramePhase::Render, "ui", [&ui] { ui.BuildDrawList(); });
  if (context.script) {
    AddUiCommands(*context.script, engine);
    if (context.options.headless) AddScreenTurnCommand(*context.script, ui);
  }
}

// screen-size W H: the screen turns or resizes, as a phone's or a browser's does. Headless only:
// a window's size is the window's.
void AddScreenTurnCommand(ScriptCommands& script, UiSystem& ui) {
  using Outcome = ScriptCommands::Outcome;
  const auto parse = [](const ScriptCommand& c) -> std::optional<Vec2> {
    if (c.args.size() != 2) return std::nullopt;
    Vec2 size;
    for (int axis = 0; axis < 2; ++axis) {
      const std::string& arg = c.args[axis];
      int value = 0;
      const auto [end, error] = std::from_chars(arg.data(), arg.data() + arg.size(), value);
      if (error != std::errc() || end != arg.data() + arg.size() || value < 1 || value > 16384) return std::nullopt;
      size[axis] = float(value);
    }
    return size;
  };
  script.AddCommand("screen-size", [&ui, parse](const ScriptCommand& c, bool) -> Outcome {
    ui.SetScreenSize(*parse(c));
    return {};
  }, [parse](const ScriptCommand& c) -> std::optional<std::string> {
    if (!parse(c)) return "expected W H (whole pixels, 1 to 16384)";
    return std::nullopt;
  });
}

}  // namespace burrow
