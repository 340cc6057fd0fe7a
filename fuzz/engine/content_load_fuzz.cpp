// Content files come from disk and from downloaded bundles: parsing and building any text
// must end in a node tree or a content error, never a crash. The first byte picks template
// or scene; the rest is the file. The engine has every module of the game installed, so the
// nodes' components are the game's own; a small content root lets "template" references
// resolve, including one that refers to itself.
#include "../app/game_engine.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace burrow;

// A probe of every field reader, beside the game's own components.
class Probe : public Behaviour {
  BURROW_COMPONENT(Probe)
 public:
  void Deserialize(const ContentFields& fields) override {
    fields.Int("count", 0);
    fields.Float("speed", 1);
    fields.String("label");
    fields.Vector3("offset", {});
    fields.Color("tint", {1, 1, 1, 1});
    fields.Strings("names");
    for (const auto& item : fields.Objects("items")) item.Bool("on", false);
  }
};

std::filesystem::path MakeRoot() {
  const auto root = fuzzing::Scratch() / "content";
  std::filesystem::create_directories(root / "Props");
  std::ofstream(root / "Props/Cup.json") << R"({"name": "Cup", "components": [{"type": "Probe", "count": 2}]})";
  std::ofstream(root / "Props/Loop.json") << R"({"name": "Loop", "children": [{"template": "Props/Loop"}]})";
  return root;
}

// Every module the game installs: content names the real components (renderers, colliders,
// UI, animators, agents, the game's own), which read their fields and wake in a live engine.
Engine& FuzzEngine() {
  static fuzzing::GameEngine* game = [] {
    auto* made = new fuzzing::GameEngine(MakeRoot());
    made->engine.registry().Register<Probe>();
    made->engine.world().CreateScene("Fuzz");
    return made;
  }();
  return game->engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Engine& engine = FuzzEngine();
  const bool scene = data[0] & 1;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    const ContentDocument document = scene ? ParseScene("fuzz.json", text, engine.registry())
                                           : ParseTemplate("fuzz.json", text, engine.registry());
    for (const auto& root : document.roots) {
      ContentDocument one{document.file, document.name, document.settings, {root}};
      if (const auto node = engine.resources().Instantiate(one)) engine.world().Destroy(*node);
    }
  } catch (const EngineError&) {
    // A content error is the expected answer to bad content.
  }
  engine.Frame();  // runs the deferred destruction
  return 0;
}
