// burrow_models_gen OUT_DIR: writes the generated models and character clips under OUT_DIR
// (the content root): Models/Props with the props' templates (ShapeShiftObjects) and
// materials, Models/Characters and Animations.
#include "tools/models/characters.h"
#include "tools/models/gltf_writer.h"
#include "tools/models/props.h"
#include "tools/models/templates.h"

#include <cstdio>
#include <fstream>

namespace {

// The directory error is not looked at here: if the directory cannot be made, the stream fails to
// open, the write does nothing and the flush reports it, so one result covers all three steps.
// Binary mode keeps the line endings the same on each platform.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace burrow::models;
  if (argc != 2) {
    std::fprintf(stderr, "usage: burrow_models_gen OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  // `&=` does not short-circuit, so after a failed write the remaining ones still run. Once false,
  // the flag stays false and leads to one message and exit code 1 at the end; 2 is kept for wrong
  // arguments.
  bool ok = true;
  for (const auto& model : Props()) {
    ok &= WriteGltf(model, root / "Models/Props" / (model.name + ".glb"));
    for (const auto& file : PropContent(model)) ok &= WriteText(root / (file.path + ".json"), file.content.dump(1));
  }
  // `roleOf` is asked by the skin's name, not the mesh's, so skins that share a mesh can still
  // have different roles.
  const auto characters = [&](const CharacterSet& set, const auto& roleOf) {
    for (const auto& mesh : set.meshes) ok &= WriteGltf(mesh, root / "Models/Characters" / (mesh.name + ".glb"));
    for (const auto& skin : set.skins)
      for (const auto& file : CharacterContent(skin.name, set.MeshOf(skin), skin.colours, roleOf(skin.name)))
        ok &= WriteText(root / (file.path + ".json"), file.content.dump(1));
  };
  characters(Rabbits(), [](const std::string&) { return CharacterRole{"MainChar/", "Animations/RabbitController", 3.5f, true}; });
  // The skin's name becomes part of the controller path: AI1 gives Animations/AI1Controller with
  // 4.5, any other name gets 4.2.
  characters(Seekers(), [](const std::string& name) {
    return CharacterRole{"Enemys/", "Animations/" + name + "Controller", name == "AI1" ? 4.5f : 4.2f, false};
  });
  ok &= WriteGltf(Heart(), root / "Models/Characters/Heart.glb");
  ok &= WriteGltf(HintArrow(), root / "Models/Tip/Arrow.glb");
  for (const auto& file : SharedCharacterContent()) ok &= WriteText(root / (file.path + ".json"), file.content.dump(1));
  for (const auto& file : CharacterClips()) ok &= WriteText(root / (file.path + ".json"), file.clip.dump(1));
  if (!ok) std::fprintf(stderr, "burrow_models_gen: cannot write under %s\n", root.c_str());
  return ok ? 0 : 1;
}
