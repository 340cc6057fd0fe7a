// glTF from content or a bundle, read by the mesh loader and by the clip loader: any bytes
// end in a mesh, clips or an error, never a read outside a buffer. The first byte picks
// .glb or .gltf; the rest is the file.
#include "../fuzz_support.h"
#include "platform/anim/clip_gltf.h"
#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/render/gltf_mesh.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  burrow::log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  if (size == 0) return 0;
  const auto file = fuzzing::WriteScratch((data[0] & 1) ? "Models/Fuzz.glb" : "Models/Fuzz.gltf", data + 1, size - 1);
  const auto mesh = LoadGltfMesh(file, fuzzing::Scratch(), (data[0] & 2) ? "1" : "");
  if (const auto* loaded = std::get_if<Mesh>(&mesh)) {
    for (const std::uint32_t index : loaded->indices)
      if (index >= loaded->vertices.size()) std::abort();
  }
  try {
    for (const auto& clip : LoadGltfClips(file, fuzzing::Scratch()))
      for (const auto& curve : clip.curves) {
        if (curve.position) (void)curve.position->Sample(clip.length * 0.5f);
        if (curve.rotation) (void)curve.rotation->Sample(clip.length * 0.5f);
      }
  } catch (const ContentError&) {
  }
  return 0;
}
