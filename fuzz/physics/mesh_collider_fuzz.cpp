// A mesh collider's JSON file ("mesh": "Meshes/Fuzz") from content or a bundle, read by the
// real component in a running engine and handed to the collision world: any text ends in a
// collider or a content error, and the world takes what was accepted.
#include "../fuzz_support.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/physics/physics_module.h"

#include <fstream>

namespace {

burrow::Engine& FuzzEngine() {
  static burrow::Engine* engine = [] {
    using namespace burrow;
    log::SetConsoleEnabled(false);
    const auto root = fuzzing::Scratch() / "content";
    std::filesystem::create_directories(root / "Props");
    std::ofstream(root / "Props/Walls.json")
        << R"({"name": "Walls", "components": [{"type": "MeshCollider", "mesh": "Meshes/Fuzz"}]})";
    auto* made = new Engine(EngineConfig{root, 1.0 / 60.0, 1});
    physics::InstallPhysics(*made);
    made->world().CreateScene("Fuzz");
    return made;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  Engine& engine = FuzzEngine();
  fuzzing::WriteScratch("content/Meshes/Fuzz.json", data, size);
  if (const auto node = engine.resources().Instantiate("Props/Walls")) {
    engine.Frame();  // the collision world builds its shape
    engine.world().Destroy(*node);
  }
  engine.Frame();
  return 0;
}
