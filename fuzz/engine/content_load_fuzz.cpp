// Content files come from disk and from downloaded bundles: parsing and building any text
// must end in a node tree or a content error, never a crash. The first byte picks template
// or scene; the rest is the file. A small content root lets "template" references resolve,
// including one that refers to itself.
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace burrow;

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
  const auto root = std::filesystem::temp_directory_path() / ("burrow-content-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "Props");
  std::ofstream(root / "Props/Cup.json") << R"({"name": "Cup", "components": [{"type": "Probe", "count": 2}]})";
  std::ofstream(root / "Props/Loop.json") << R"({"name": "Loop", "children": [{"template": "Props/Loop"}]})";
  return root;
}

Engine& FuzzEngine() {
  static Engine* engine = [] {
    log::SetConsoleEnabled(false);
    auto* made = new Engine(EngineConfig{MakeRoot(), 1.0 / 60.0, 1});
    made->registry().Register<Probe>();
    made->world().CreateScene("Fuzz");
    return made;
  }();
  return *engine;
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
