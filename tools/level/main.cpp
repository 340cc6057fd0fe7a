// burrow_level_gen OUT_DIR: writes the battle level under OUT_DIR (the content root): the
// template "Level/House" (house and garden), its materials under Materials/Level and the
// mesh everything in it is drawn with, Models/Level/House.gltf (with House.bin).
#include "tools/level/house.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// An error from creating the directories needs no check of its own: the stream then fails to open,
// the write does nothing and the flush at the end reports false.
bool WriteJson(const std::filesystem::path& file, const nlohmann::json& value) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << value.dump(1) << "\n";
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace burrow::level;
  if (argc != 2) {
    std::fprintf(stderr, "usage: burrow_level_gen OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  LevelMesh mesh(LevelSurfaces());
  const json level = BuildLevel(mesh);
  bool ok = WriteJson(root / "Level/House.json", level);
  ok &= mesh.Write(root / "Models/Level", "House");
  const json materials = LevelMaterials();
  for (const auto& [name, material] : materials.items())
    ok &= WriteJson(root / "Materials/Level" / (name + ".json"), material);
  if (!ok) std::fprintf(stderr, "burrow_level_gen: cannot write under %s\n", root.c_str());
  return ok ? 0 : 1;
}
