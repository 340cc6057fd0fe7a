// Automation scripts: any text is parsed and every command's arguments checked before the
// first frame, as the game does; a script that passes runs for a few frames on the game's
// own content, through the real input queue and UI.
#include "game_engine.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/ui/ui_module.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  struct Harness {
    Harness() : game(fuzzing::GameContent(), nullptr) { game.engine.scenes().LoadScene("StartScene"); }
    fuzzing::GameEngine game;
  };
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto parse = app::ParseScript(text);
  if (parse.error) {
    if (parse.error->empty()) std::abort();
    return 0;
  }
  // A fresh engine per script would cost more than the script; the commands come and go.
  static auto* harness = new Harness();
  Engine& engine = harness->game.engine;
  app::ScriptRunner script(engine, std::move(parse.commands));
  // The commands the modules add when the game runs a script (a screenshot needs pixels).
  AddInputCommands(script, engine, engine.Service<Input>());
  AddUiCommands(script, engine);
  if (script.CheckCommands()) return 0;
  for (int frame = 0; frame < 20 && script.status() == app::ScriptRunner::Status::Running; ++frame) {
    script.Step();
    engine.Frame();
  }
  return 0;
}
