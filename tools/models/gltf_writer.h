// Writes models as glTF 2.0 (.gltf, buffer embedded as a data URI). glTF is right-handed, the
// engine left-handed: x is negated and each triangle's winding reversed on the way out, the
// mirror of what the renderer's loader does on the way in.
#pragma once

#include "tools/models/mesh_builder.h"

#include <filesystem>
#include <string>

namespace burrow::models {

std::string GltfText(const Model& model);
// False when the file cannot be written.
bool WriteGltf(const Model& model, const std::filesystem::path& file);

}  // namespace burrow::models
