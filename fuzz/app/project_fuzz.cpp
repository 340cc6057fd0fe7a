// project.json from the content folder: any text ends in a first scene the game tries to load
// (a name from the file must not reach outside the content) or the default with an error line.
#include "app/project.h"
#include "game_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  static fuzzing::GameEngine* game = [] {
    std::filesystem::create_directories(fuzzing::Scratch() / "content/Scenes");
    return new fuzzing::GameEngine(fuzzing::Scratch() / "content");
  }();
  fuzzing::WriteScratch("content/project.json", data, size);
  const std::string scene = app::FirstScene(game->engine.resources());
  (void)game->engine.scenes().LoadScene(scene);
  game->engine.Frame();
  return 0;
}
