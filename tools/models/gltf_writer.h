// Writes models as glTF 2.0: binary (.glb, the buffer in the file's own chunk, read as it lies)
// or text (.gltf, the buffer embedded as a base64 data URI). glTF is right-handed, the engine
// left-handed: x is negated and each triangle's winding reversed on the way out, the mirror of
// what the renderer's loader does on the way in.
#pragma once

#include "tools/models/mesh_builder.h"

#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

namespace burrow::models {

std::string GltfText(const Model& model);
std::vector<std::uint8_t> GlbBytes(const Model& model);
// Binary when `file` ends in ".glb", text otherwise. False when the file cannot be written.
bool WriteGltf(const Model& model, const std::filesystem::path& file);

}  // namespace burrow::models
