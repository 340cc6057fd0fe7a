// burrow_models_gen OUT_DIR: writes the generated models under OUT_DIR/Models.
#include "tools/models/gltf_writer.h"
#include "tools/models/props.h"

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: burrow_models_gen OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = std::filesystem::path(argv[1]) / "Models";
  for (const auto& model : burrow::models::Props()) {
    const auto file = out / "Props" / (model.name + ".gltf");
    if (!burrow::models::WriteGltf(model, file)) {
      std::fprintf(stderr, "burrow_models_gen: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
